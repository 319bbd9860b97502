// Runs an application on one of the engine's platforms: the desktop, in an SDL2 window or headless
// (no window, fixed 1/60 s frames, manual clock, scripted input, screenshots), or a browser page
// (the web build: WebGL, the page's frames). The build chooses the platform by its files
// (engine/platform/desktop/, engine/platform/web/; PlatformRun.h lists the steps that differ).
// Options shared by every executable on the engine:
//   --headless  --seconds S  --screenshot FILE  --data-dir DIR  --now EPOCH  --play FILE
//   --seed N  --sound-log FILE
// With --seed and --now a headless run of the same script on the same save is the same run,
// frame for frame and picture for picture.
#pragma once

#include "engine/base/AppIdentity.h"
#include "engine/platform/Application.h"

namespace engine {

// What the engine takes from an application's identity before its launch: the design size
// (Director::setDefaultDesignSize) and the font of labels that name none
// (TextStyle::setDefaultFontFile), each when the identity gives one. runApplication calls it;
// tests and tools that build an application's screens without it call it themselves.
void setDisplayDefaults(const AppIdentity& identity);

// Parses the options, sets up the platform, calls the launch hook and runs the frame loop until
// the application ends. Returns the process exit code (non-zero for bad options or a failed
// input script).
int runApplication(Application& app, int argc, char** argv);

}  // namespace engine
