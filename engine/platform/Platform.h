// Runs an application on a platform: the desktop's SDL2 window, headless (no window, fixed
// 1/60 s frames, manual clock, scripted input, screenshots) or the browser's page. The engine's
// door, above everything else of it:
//   engine/platform/desktop/, headless/, web/   the backends, one folder each, one source list each
//   engine/scripting/                           the scripted input of headless runs
//   engine/runtime/                             the director's frame loop, the application hooks
//   engine/platform/ (this folder's own files)  what every backend implements or shares:
//                                               clipboard, file hand-off, options, frame stats
//   engine/scene, action, input                 the scene graph, which reaches the loop through
//                                               engine/scene/Stage
//   engine/audio, net, render, base             below them all
// every arrow pointing down this list (tests/layout/IncludeRulesTest.cpp). The build chooses the
// platform by its files (PlatformRun.h lists the steps that differ). Options shared by every
// executable on the engine:
//   --headless  --seconds S  --screenshot FILE  --data-dir DIR  --now EPOCH  --play FILE
//   --seed N  --sound-log FILE
// With --seed and --now a headless run of the same script on the same save is the same run,
// frame for frame and picture for picture.
#pragma once

#include "engine/base/AppIdentity.h"
#include "engine/runtime/Application.h"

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
