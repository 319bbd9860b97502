// What the engine's platforms call this game: the window title, the writable folder under the
// user's data folder (where the save, the settings and loan-office.log live), the environment
// variables that point the game at another writable folder or another resources folder, the
// version, the window's icon, the design area every screen is laid out in (640 x 1136 points:
// also the headless pictures' size and the first window's shape) and the font of the labels.
// The application delegate answers it from Application::identity(); the tests, the gallery and
// the benchmarks hand the same to the engine (engine::setDisplayDefaults) before they build a
// screen.
#pragma once

#include "config/BuildSettings.h"
#include "engine/base/AppIdentity.h"
#include "promo/KestoAdManager.h"
#include "scenes/common/GameFont.h"

inline const engine::AppIdentity LOAN_OFFICE_IDENTITY{
    "钱庄风云",              // window title
    "loan-office",           // $XDG_DATA_HOME/loan-office/
    "LOAN_OFFICE_DATA_DIR",  // writable folder instead
    "LOAN_OFFICE_RESOURCES", // resources folder instead
    settings::VERSION,       // --version
    "icons/hicolor/128x128/apps/loan-office.png",  // the window's icon, the baked application icon
    engine::Size(640, 1136),  // the design area
    GAME_FONT,                // the labels' font
    GAME_SYSTEM_FONT,         // the same font from the system's package, used where it is installed
    {KestoAdManager::CACHE_FOLDER},  // the catalogue's pictures, in the cache folder
};
