// What the engine's platforms call this game: the window title, the writable folder under the
// user's data folder (where the save and the settings live), and the environment variables that
// point the game at another writable folder or another resources folder. The application
// delegate answers it from Application::identity().
#pragma once

#include "engine/base/AppIdentity.h"

inline const engine::AppIdentity LOAN_OFFICE_IDENTITY{
    "钱庄风云",              // window title
    "loan-office",           // $XDG_DATA_HOME/loan-office/
    "LOAN_OFFICE_DATA_DIR",  // writable folder instead
    "LOAN_OFFICE_RESOURCES", // resources folder instead
};
