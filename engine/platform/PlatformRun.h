// The steps of runApplication that differ from one platform to the next, each platform's in a
// file of its own: engine/platform/desktop/DesktopRun.cpp (a window or headless) and
// engine/platform/web/WebRun.cpp (a browser page).
#pragma once

#include "engine/base/FileUtils.h"
#include "engine/runtime/Application.h"
#include "engine/scripting/InputScript.h"
#include "engine/platform/PlatformOptions.h"

#include <memory>
#include <optional>
#include <string>

namespace engine::platform_run {

// What a platform keeps set for the length of a run and puts back at its end.
class Scope {
 public:
  virtual ~Scope() = default;
};

// Sends the log where this platform keeps it and refuses the options that have no meaning here:
// an exit code when the run stops, else nothing, with what must last the run in `scope`.
std::optional<int> begin(const PlatformOptions& options, std::unique_ptr<Scope>& scope);

// Opens the session's log file and makes sure this is the only copy on the writable folder: an
// exit code when this copy ends, else nothing, with the folder's lock in `scope`.
std::optional<int> claimDataFolder(FileUtils& files, const PlatformOptions& options, const std::string& program,
                                   std::unique_ptr<Scope>& scope);

// Runs the application's frames: the process's exit code.
int run(Application& app, const PlatformOptions& options, std::optional<InputScript> script);

}  // namespace engine::platform_run
