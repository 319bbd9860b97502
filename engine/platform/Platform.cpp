// The entry every executable on the engine calls: reads the shared options and runs the
// application on the platform this build is for (PlatformRun.h).
#include "engine/platform/Platform.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scripting/InputScript.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/PlatformRun.h"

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
  std::unique_ptr<platform_run::Scope> logScope;
  if (const auto stop = platform_run::begin(options, logScope)) return *stop;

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
  std::unique_ptr<platform_run::Scope> folderScope;
  if (const auto stop = platform_run::claimDataFolder(files, options, program, folderScope)) return *stop;
  log("%s %s: data folder %s, settings %s, log %s, cache %s, resources %s", files.folderName().c_str(),
      identity.version.c_str(), files.getWritablePath().c_str(), files.getFolder(FileUtils::Folder::Config).c_str(),
      files.getFolder(FileUtils::Folder::State).c_str(), files.getFolder(FileUtils::Folder::Cache).c_str(),
      files.resourcesFolder().c_str());

  return platform_run::run(app, options, std::move(script));
}

}  // namespace engine
