// The entry every executable on the engine calls: reads the shared options and runs the
// application on the desktop or headless, or in a browser page (the web build).
#include "engine/platform/Platform.h"

#include "engine/base/FileUtils.h"
#include "engine/base/FolderLock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/render/TextRasterizer.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.h"
#else
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/desktop/SingleInstance.h"
#endif
#include "engine/scripting/InputScript.h"
#include "engine/platform/PlatformOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string programName(int argc, char** argv, const FileUtils& files) {
  if (argc > 0 && argv[0] && *argv[0]) return fs::path(argv[0]).filename().string();
  return files.folderName();
}

void printHelp(const std::string& program, const AppIdentity& id, const FileUtils& files) {
  std::printf("usage: %s [options]\n", program.c_str());
  std::printf("%s%s%s: opens a window; --headless runs without one.\n\n", id.title.c_str(),
              id.version.empty() ? "" : " ", id.version.c_str());
  std::fputs(PlatformOptions::usage(), stdout);
  const std::string name = files.folderName();
  std::printf("\nenvironment:\n");
  if (!id.dataDirVariable.empty())
    std::printf("  %-22s one folder for everything below, instead of their own\n", id.dataDirVariable.c_str());
  const struct {
    const char* variable;
    const char* unset;
    const char* what;
  } xdg[] = {{"XDG_DATA_HOME", "~/.local/share", "the saved game"},
             {"XDG_CONFIG_HOME", "~/.config", "the settings"},
             {"XDG_STATE_HOME", "~/.local/state", "the log"},
             {"XDG_CACHE_HOME", "~/.cache", "the cache"}};
  for (const auto& x : xdg)
    std::printf("  %-22s %s in $%s/%s/ (unset or relative: %s/%s/)\n", x.variable, x.what, x.variable, name.c_str(),
                x.unset, name.c_str());
  std::printf("  %-22s where a running window listens for a second start, to come forward\n", "XDG_RUNTIME_DIR");
  if (!id.resourcesVariable.empty())
    std::printf("  %-22s the resources folder, instead of resources/ beside the program or\n"
                "  %-22s ../share/%s/ from its folder when installed\n", id.resourcesVariable.c_str(), "", name.c_str());
  std::printf("\nhere: the saved game in %s\n      the settings in %s\n      %s.log (the last %d sessions) in %s\n"
              "      the cache in %s\n"
              "Delete the first folder to start over. Headless runs without --data-dir use a temporary\n"
              "folder for everything, removed at the end, and never touch these.\n",
              files.getWritablePath().c_str(), files.getFolder(FileUtils::Folder::Config).c_str(), name.c_str(),
              FileUtils::kLogSessions, files.getFolder(FileUtils::Folder::State).c_str(),
              files.getFolder(FileUtils::Folder::Cache).c_str());
}

// Puts the log's stderr level back and closes its file when the run ends, however it ends.
class LogScope {
 public:
  explicit LogScope(bool verbose) : before_(Log::stderrLevel()) {
    Log::setStderr(verbose ? Log::Stderr::Everything : Log::Stderr::Errors);
    Log::setDebug(verbose);
  }
  ~LogScope() {
    Log::closeFile();
    Log::setStderr(before_);
    Log::setDebug(false);
  }
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  Log::Stderr before_;
};

// A writable folder of its own for a headless run that names none, removed at the end with
// everything in it; the folder set before is put back.
class TemporaryDataFolder {
 public:
  explicit TemporaryDataFolder(FileUtils& files) : files_(files) {
    std::string pattern = (fs::temp_directory_path() / (files.folderName() + "-headless-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    files_.setWritablePath(path_);
    log("headless: no --data-dir: the writable folder is %s, removed at the end", path_.c_str());
  }
  ~TemporaryDataFolder() {
    if (path_.empty()) return;
    Log::closeFile();
    std::error_code ec;
    fs::remove_all(path_, ec);
    files_.setWritablePath("");
  }
  bool ok() const { return !path_.empty(); }
  TemporaryDataFolder(const TemporaryDataFolder&) = delete;
  TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

 private:
  FileUtils& files_;
  std::string path_;
};

}  // namespace

void setDisplayDefaults(const AppIdentity& identity) {
  if (identity.designSize.width > 0 || identity.designSize.height > 0)
    Director::getInstance()->setDefaultDesignSize(identity.designSize);
  if (!identity.defaultFont.empty()) TextStyle::setDefaultFontFile(identity.defaultFont);
}

int runApplication(Application& app, int argc, char** argv) {
  auto& files = FileUtils::getInstance();
  const AppIdentity identity = app.identity();
  files.setIdentity(identity);
  const std::string program = programName(argc, argv, files);

  auto parsed = PlatformOptions::parse(argc, argv);
  if (!parsed.options) {
    logError("%s: %s", program.c_str(), parsed.error.c_str());
    std::fprintf(stderr, "usage: %s [options]; %s --help lists them\n", program.c_str(), program.c_str());
    return 2;
  }
  const PlatformOptions& options = *parsed.options;
  if (options.help) {
    printHelp(program, identity, files);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", files.folderName().c_str(), identity.version.empty() ? "(no version)" : identity.version.c_str());
    return 0;
  }
  // The screens are laid out in the application's design area; the engine has none of its own.
  setDisplayDefaults(identity);
  if (!(Director::getInstance()->getDefaultDesignSize().width > 0)) {
    logError("%s: the application names no design size (AppIdentity::designSize)", program.c_str());
    return 1;
  }
#ifdef __EMSCRIPTEN__
  // A page has no log file: the browser's console is the log (WebPlatform::useConsole).
  WebPlatform::useConsole();
  // In a browser page there is no window to leave out and no sound log to write; a script runs
  // on the page's own frames.
  if (options.headless || !options.soundLog.empty() || !options.screenshot.empty()) {
    logError("--headless, --sound-log and --screenshot have no meaning in a browser page");
    return 2;
  }
  WebPlatform::useFolders();
#else
  LogScope logScope(options.verbose);
#endif

  if (!options.soundLog.empty() && !options.headless) {
    logError("--sound-log writes the calls of the headless audio engine; add --headless");
    return 2;
  }
  // The whole script is read first, so that a mistake stops the run before anything happens.
  std::optional<InputScript> script;
  if (!options.playFile.empty()) {
    InputScript::Error error;
    script = InputScript::load(options.playFile, &error);
    if (!script) {
      if (error.line > 0)
        logError("%s:%d: %s", options.playFile.c_str(), error.line, error.message.c_str());
      else
        logError("%s", error.message.c_str());
      return 2;
    }
  }

  // Without its pictures, sounds and data the application could only show a black screen and
  // save what it earned there: it stops before anything is read or written.
  if (files.resourcesFolder().empty()) {
    std::string searched;
    for (const auto& dir : files.getSearchPaths()) searched += (searched.empty() ? "" : ", ") + dir;
    logError("%s: no resources found (searched %s)%s%s%s", program.c_str(), searched.c_str(),
             identity.resourcesVariable.empty() ? "" : "; ", identity.resourcesVariable.c_str(),
             identity.resourcesVariable.empty() ? "" : " may name the folder that holds them");
    return 1;
  }

  // Every draw of the engine and the game comes from this one generator.
  if (options.seed) Random::instance().seed(*options.seed);
  // An explicit --data-dir wins over the application's folders and variables; a headless run
  // without one never touches the player's own folder.
  if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
  std::optional<TemporaryDataFolder> temporary;
  if (options.headless && options.dataDir.empty() && !files.isWritablePathSet()) {
    temporary.emplace(files);
    if (!temporary->ok()) {
      logError("headless: cannot make a temporary writable folder; give one with --data-dir");
      return 1;
    }
  }
#ifndef __EMSCRIPTEN__
  // The session's log: its lines wait in memory until the game runs, and a start that fails
  // before then adds them to the last session's file without pushing any out.
  Log::setFile(files.getLogFile(), FileUtils::kLogSessions);
  // One process at a time on a writable folder, so that a second copy cannot overwrite the first
  // one's progress: it ends before it reads or writes anything there but a line at the end of the
  // log. A second window asks the first to come forward instead, as a second start from the menu
  // means.
  std::string lockError;
  FolderLock::Problem lockProblem = FolderLock::Problem::None;
  const auto folderLock =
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
  // What an earlier version kept in the data folder goes to the folder of its kind.
  files.moveToOwnFolders();
#else
  // In a browser page the page itself keeps a second tab from starting (the writable folder is
  // mounted from IndexedDB only later), and the console is the log.
#endif
  log("%s %s: data folder %s, settings %s, log %s, cache %s, resources %s", files.folderName().c_str(),
      identity.version.c_str(), files.getWritablePath().c_str(), files.getFolder(FileUtils::Folder::Config).c_str(),
      files.getFolder(FileUtils::Folder::State).c_str(), files.getFolder(FileUtils::Folder::Cache).c_str(),
      files.resourcesFolder().c_str());

#ifdef __EMSCRIPTEN__
  // The page's frames run the application from here on; main returns into the browser.
  WebPlatform::start(app, options, std::move(script));
  return 0;
#else
  if (options.headless) {
    // A headless run always runs: its session starts now. A window's starts once it is open.
    Log::startFile();
    return HeadlessPlatform(app, options, std::move(script)).run();
  }
  return DesktopPlatform(app, options, std::move(script)).run();
#endif
}

}  // namespace engine
