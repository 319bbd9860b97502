// A run on the desktop, in a window or headless: the log on stderr and in the session's file,
// one copy at a time on a data folder, then the window's or the headless frames.
#include "engine/platform/PlatformRun.h"

#include "engine/base/FolderLock.h"
#include "engine/base/Log.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/desktop/SingleInstance.h"

#include <utility>

namespace engine::platform_run {

namespace {

// Puts the log's stderr level back and closes its file when the run ends, however it ends.
class LogScope : public Scope {
 public:
  explicit LogScope(bool verbose) : before_(Log::stderrLevel()) {
    Log::setStderr(verbose ? Log::Stderr::Everything : Log::Stderr::Errors);
    Log::setDebug(verbose);
  }
  ~LogScope() override {
    Log::closeFile();
    Log::setStderr(before_);
    Log::setDebug(false);
  }
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  Log::Stderr before_;
};

// Holds the data folder's lock until the run ends.
class LockScope : public Scope {
 public:
  explicit LockScope(std::unique_ptr<FolderLock> lock) : lock_(std::move(lock)) {}

 private:
  std::unique_ptr<FolderLock> lock_;
};

}  // namespace

std::optional<int> begin(const PlatformOptions& options, std::unique_ptr<Scope>& scope) {
  scope = std::make_unique<LogScope>(options.verbose);
  return std::nullopt;
}

std::optional<int> claimDataFolder(FileUtils& files, const PlatformOptions& options, const std::string& program,
                                   std::unique_ptr<Scope>& scope) {
  // The session's log: its lines wait in memory until the game runs, and a start that fails
  // before then adds them to the last session's file without pushing any out.
  Log::setFile(files.getLogFile(), FileUtils::kLogSessions);
  // One process at a time on a writable folder, so that a second copy cannot overwrite the first
  // one's progress: it ends before it reads or writes anything there but a line at the end of the
  // log. A second window asks the first to come forward instead, as a second start from the menu
  // means.
  std::string lockError;
  FolderLock::Problem lockProblem = FolderLock::Problem::None;
  auto folderLock =
      FolderLock::acquire(files.getWritablePath(), files.folderName() + ".lock", &lockError, &lockProblem);
  if (lockProblem == FolderLock::Problem::InUse) {
    std::string why = "a run without a window asks nothing of it";
    const std::string socket = SingleInstance::socketPath(files.getRuntimeFolder(), files.getWritablePath());
    if (!options.headless && SingleInstance::askToComeForward(socket, &why)) {
      log("%s: the game is already running on this data folder; its window was asked to come forward, and this "
          "start ends", program.c_str());
      return 0;
    }
    logError("%s: another copy is running on this data folder: %s (%s); this copy ends and leaves it alone",
             program.c_str(), lockError.c_str(), why.c_str());
    return 1;
  }
  // A folder where nothing can be written (read-only) still runs: no copy can overwrite another's
  // progress there, and what cannot be saved is the save's to report. Anywhere else, a copy that
  // cannot make sure it is the only one does not play.
  if (lockProblem == FolderLock::Problem::NotWritable) {
    log("the data folder is not guarded against a second copy: %s", lockError.c_str());
  } else if (!folderLock) {
    logError("%s: cannot make sure that no other copy uses this data folder: %s; this copy ends and leaves it alone",
             program.c_str(), lockError.c_str());
    return 1;
  }
  scope = std::make_unique<LockScope>(std::move(folderLock));
  // What an earlier version kept in the data folder goes to the folder of its kind.
  files.moveToOwnFolders();
  return std::nullopt;
}

int run(Application& app, const PlatformOptions& options, std::optional<InputScript> script) {
  if (options.headless) {
    // A headless run always runs: its session starts now. A window's starts once it is open.
    Log::startFile();
    return HeadlessPlatform(app, options, std::move(script)).run();
  }
  return DesktopPlatform(app, options, std::move(script)).run();
}

}  // namespace engine::platform_run
