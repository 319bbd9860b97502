// The application's identity decides the default folders: its variables, then the user's data
// folder under its own name, then a folder where the program was started; folders set by hand
// (or --data-dir) stay as they are. Asking for the default folder creates nothing.
#include "engine/base/AppIdentity.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

class AppIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPaths = files.getSearchPaths();
    savedWritable = files.getWritablePath();
    for (const char* v : {"XDG_DATA_HOME", "HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
      if (const char* value = std::getenv(v)) savedEnv.emplace_back(v, value);
  }
  void TearDown() override {
    files.setIdentity(AppIdentity{});
    files.setSearchPaths(savedPaths);
    files.setWritablePath(savedWritable);
    for (const char* v : {"ENGINE_TEST_DATA", "ENGINE_TEST_RESOURCES", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                          "XDG_RUNTIME_DIR"})
      ::unsetenv(v);
    for (const auto& [name, value] : savedEnv) ::setenv(name.c_str(), value.c_str(), 1);
  }

  FileUtils& files = FileUtils::getInstance();
  std::vector<std::string> savedPaths;
  std::string savedWritable;
  std::vector<std::pair<std::string, std::string>> savedEnv;
};

TEST_F(AppIdentityTest, TheDefaultFoldersFollowTheApplicationsNamesAndVariables) {
  const std::string tmp = savedWritable;  // a throw-away folder of this test run
  ::setenv("XDG_DATA_HOME", (tmp + "xdg").c_str(), 1);
  files.setWritablePath("");
  files.setSearchPaths({});

  const std::string here = std::filesystem::current_path().string();
  struct Case {
    const char* what;
    AppIdentity identity;
    const char* dataVariableValue;  // null: unset
    bool homeless;                  // neither XDG_DATA_HOME nor HOME is set
    std::string writable;
  };
  const std::vector<Case> cases = {
      {"its own folder", {"游戏", "some-game", "ENGINE_TEST_DATA", ""}, nullptr, false, tmp + "xdg/some-game/"},
      {"its variable set", {"游戏", "some-game", "ENGINE_TEST_DATA", ""}, "elsewhere", false, tmp + "elsewhere/"},
      {"no variable of its own", {"游戏", "some-game", "", ""}, "elsewhere", false, tmp + "xdg/some-game/"},
      {"no folder name", {"", "", "", ""}, nullptr, false, tmp + "xdg/test_engine/"},
      {"no home at all", {"游戏", "some-game", "ENGINE_TEST_DATA", ""}, nullptr, true, here + "/some-game-data/"},
  };
  std::vector<std::string> log;
  const int sink = Log::addSink([&log](const std::string& line) { log.push_back(line); });
  for (const auto& c : cases) {
    if (c.dataVariableValue)
      ::setenv("ENGINE_TEST_DATA", (tmp + c.dataVariableValue).c_str(), 1);
    else
      ::unsetenv("ENGINE_TEST_DATA");
    if (c.homeless) {
      ::unsetenv("XDG_DATA_HOME");
      ::unsetenv("HOME");
    }
    log.clear();
    files.setIdentity(c.identity);
    EXPECT_EQ(files.getWritablePath(), c.writable) << c.what;
    EXPECT_FALSE(std::filesystem::exists(c.writable)) << c.what << ": only a write creates the folder";
    // Saving where the player would not look for it is said in the log, with the place.
    const bool told = log.size() == 1 && log[0].find(c.writable.substr(0, c.writable.size() - 1)) != std::string::npos;
    EXPECT_EQ(told, c.homeless) << c.what;
  }
  Log::removeSink(sink);

  ::setenv("ENGINE_TEST_RESOURCES", (tmp + "res").c_str(), 1);
  files.setIdentity({"游戏", "some-game", "", "ENGINE_TEST_RESOURCES"});
  EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{tmp + "res/"}));
  // A build tree keeps them beside the executable; an installed tree in <prefix>/share/<name>/.
  files.setIdentity({"游戏", "some-game", "", ""});
  EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{FileUtils::executableDir() + "resources/",
                                                               FileUtils::executableDir() + "../share/some-game/"}));
}

TEST_F(AppIdentityTest, FoldersSetByHandOutliveAnotherIdentity) {
  const std::string tmp = savedWritable;
  files.setWritablePath(tmp + "by-hand");
  files.setSearchPaths({tmp + "pictures"});
  ::setenv("ENGINE_TEST_DATA", (tmp + "variable").c_str(), 1);
  files.setIdentity({"游戏", "some-game", "ENGINE_TEST_DATA", "ENGINE_TEST_RESOURCES"});
  EXPECT_EQ(files.getWritablePath(), tmp + "by-hand/");
  EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{tmp + "pictures/"}));
}

// The settings, the log and the cache have XDG folders of their own (relative values ignored);
// a folder given by hand or by the application's variable holds all of them.
TEST_F(AppIdentityTest, SettingsLogAndCacheLiveInTheirOwnXdgFolders) {
  const std::string tmp = savedWritable;
  using F = FileUtils::Folder;
  ::setenv("HOME", (tmp + "home").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (tmp + "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (tmp + "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", "relative/state", 1);
  ::unsetenv("XDG_CACHE_HOME");
  ::setenv("XDG_RUNTIME_DIR", (tmp + "run").c_str(), 1);
  files.setWritablePath("");
  files.setIdentity({"游戏", "some-game", "ENGINE_TEST_DATA", ""});
  EXPECT_EQ(files.getFolder(F::Data), tmp + "data/some-game/");
  EXPECT_EQ(files.getFolder(F::Config), tmp + "config/some-game/");
  EXPECT_EQ(files.getFolder(F::State), tmp + "home/.local/state/some-game/") << "a relative XDG_STATE_HOME is ignored";
  EXPECT_EQ(files.getFolder(F::Cache), tmp + "home/.cache/some-game/");
  EXPECT_EQ(files.getSettingsFile(), tmp + "config/some-game/settings.plist");
  EXPECT_EQ(files.getLogFile(), tmp + "home/.local/state/some-game/some-game.log");
  EXPECT_EQ(files.getRuntimeFolder(), tmp + "run/some-game/");
  ::setenv("XDG_RUNTIME_DIR", "run", 1);
  EXPECT_EQ(files.getRuntimeFolder(), "") << "a relative runtime folder is none";

  ::setenv("ENGINE_TEST_DATA", (tmp + "one").c_str(), 1);
  files.setIdentity({"游戏", "some-game", "ENGINE_TEST_DATA", ""});
  for (const F kind : {F::Data, F::Config, F::State, F::Cache}) EXPECT_EQ(files.getFolder(kind), tmp + "one/");
  ::unsetenv("ENGINE_TEST_DATA");
  files.setWritablePath(tmp + "by-hand");
  for (const F kind : {F::Data, F::Config, F::State, F::Cache}) EXPECT_EQ(files.getFolder(kind), tmp + "by-hand/");
}

// The labels' default font is drawn from the system's copy where the system has it; any other
// font, or a system copy that is missing, comes from the resources.
TEST_F(AppIdentityTest, TheDefaultFontIsTheSystemsCopyWhereItIsInstalled) {
  const std::string tmp = savedWritable;
  std::filesystem::create_directories(tmp + "res/fonts");
  for (const char* file : {"res/fonts/ui.ttc", "res/fonts/other.ttf", "system-ui.ttc"}) std::ofstream(tmp + file) << "font";
  files.setSearchPaths({tmp + "res"});
  const struct {
    const char* what;
    std::string systemFont, name, drawnFrom;
  } cases[] = {
      {"installed", tmp + "system-ui.ttc", "fonts/ui.ttc", tmp + "system-ui.ttc"},
      {"not installed", tmp + "missing.ttc", "fonts/ui.ttc", tmp + "res/fonts/ui.ttc"},
      {"none named", "", "fonts/ui.ttc", tmp + "res/fonts/ui.ttc"},
      {"another font", tmp + "system-ui.ttc", "fonts/other.ttf", tmp + "res/fonts/other.ttf"},
  };
  for (const auto& c : cases) {
    files.setIdentity({.title = "游戏", .dataFolderName = "some-game", .defaultFont = "fonts/ui.ttc", .systemFont = c.systemFont});
    EXPECT_EQ(files.fullPathForFont(c.name), c.drawnFrom) << c.what;
  }
}

}  // namespace
}  // namespace engine
