// What the game is given by the platform it runs on, set before the application starts: the host
// that opens pages and shares, and the ad networks. One file a platform: app/DesktopServices.cpp
// (desktop and headless), app/WebServices.cpp (a browser page).
#pragma once

void installPlatformServices();
