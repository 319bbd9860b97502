// What the engine's platforms call this game: the window title, the writable folder under the
// user's data folder (where the save, the settings and loan-office.log live), the environment
// variables that point the game at another writable folder or another resources folder, the
// version, the window's icon and its shape. The application delegate answers it from
// Application::identity().
#pragma once

#include "config/BuildSettings.h"
#include "engine/base/AppIdentity.h"

inline const engine::AppIdentity LOAN_OFFICE_IDENTITY{
    "钱庄风云",              // window title
    "loan-office",           // $XDG_DATA_HOME/loan-office/
    "LOAN_OFFICE_DATA_DIR",  // writable folder instead
    "LOAN_OFFICE_RESOURCES", // resources folder instead
    settings::VERSION,       // --version
    "icons/hicolor/128x128/apps/loan-office.png",  // the window's icon, the baked application icon
    640.0 / 1136.0,          // the first window has the design's shape
};
