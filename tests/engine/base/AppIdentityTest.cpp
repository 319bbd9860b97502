// The application's identity decides the default folders: its variables, then the user's data
// folder under its own name; folders set by hand (or --data-dir) stay as they are.
#include "engine/base/AppIdentity.h"
#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

class AppIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPaths = files.getSearchPaths();
    savedWritable = files.getWritablePath();
    for (const char* v : {"XDG_DATA_HOME", "HOME"})
      if (const char* value = std::getenv(v)) savedEnv.emplace_back(v, value);
  }
  void TearDown() override {
    files.setIdentity(AppIdentity{});
    files.setSearchPaths(savedPaths);
    files.setWritablePath(savedWritable);
    for (const char* v : {"ENGINE_TEST_DATA", "ENGINE_TEST_RESOURCES"}) ::unsetenv(v);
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

  struct Case {
    const char* what;
    AppIdentity identity;
    const char* dataVariableValue;  // null: unset
    std::string writable;
  };
  const std::vector<Case> cases = {
      {"its own folder", {"游戏", "some-game", "ENGINE_TEST_DATA", ""}, nullptr, tmp + "xdg/some-game/"},
      {"its variable set", {"游戏", "some-game", "ENGINE_TEST_DATA", ""}, "elsewhere", tmp + "elsewhere/"},
      {"no variable of its own", {"游戏", "some-game", "", ""}, "elsewhere", tmp + "xdg/some-game/"},
      {"no folder name", {"", "", "", ""}, nullptr, tmp + "xdg/test_engine/"},
  };
  for (const auto& c : cases) {
    if (c.dataVariableValue)
      ::setenv("ENGINE_TEST_DATA", (tmp + c.dataVariableValue).c_str(), 1);
    else
      ::unsetenv("ENGINE_TEST_DATA");
    files.setIdentity(c.identity);
    EXPECT_EQ(files.getWritablePath(), c.writable) << c.what;
  }

  ::setenv("ENGINE_TEST_RESOURCES", (tmp + "res").c_str(), 1);
  files.setIdentity({"游戏", "some-game", "", "ENGINE_TEST_RESOURCES"});
  EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{tmp + "res/"}));
  files.setIdentity({"游戏", "some-game", "", ""});
  EXPECT_EQ(files.getSearchPaths().front(), FileUtils::executableDir() + "resources/");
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

}  // namespace
}  // namespace engine
