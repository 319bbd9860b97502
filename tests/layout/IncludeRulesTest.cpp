// The layering of the source tree, read from the files themselves: the engine includes nothing of
// the game, the game reaches the window, the sound and the input only through the engine, only
// the application (app/) includes the application, and the parts every screen shares include no
// screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = LOAN_OFFICE_SOURCE_DIR;

bool isSource(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".mm" || ext == ".inl";
}

// Every source file under `folder`, outside installed packages.
std::vector<fs::path> sourcesUnder(const fs::path& folder) {
  std::vector<fs::path> found;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && it->path().filename() == "node_modules") it.disable_recursion_pending();
    else if (it->is_regular_file() && isSource(it->path())) found.push_back(it->path());
  }
  return found;
}

// The top-level folders holding game code: all but the engine, its tests and benchmarks, the
// tools (of which only the balance report runs the game's rules), the build trees and hidden ones.
std::vector<fs::path> gameFolders() {
  std::vector<fs::path> folders{kRoot / "tools" / "economy"};
  for (const auto& entry : fs::directory_iterator(kRoot)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.starts_with(".") || name.starts_with("build")) continue;
    if (name == "engine" || name == "tests" || name == "bench" || name == "tools") continue;
    folders.push_back(entry.path());
  }
  return folders;
}

// "file:line: include" for every line of `file` whose include matches `rule`.
std::vector<std::string> includesMatching(const fs::path& file, const std::regex& rule) {
  std::vector<std::string> hits;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number)
    if (line.find('#') != std::string::npos && std::regex_search(line, rule))
      hits.push_back(fs::relative(file, kRoot).string() + ":" + std::to_string(number) + ": " + line);
  return hits;
}

// The hits of `rule` in every source file under `folder`; `scanned` counts the files read.
std::vector<std::string> includesUnder(const fs::path& folder, const std::regex& rule, size_t& scanned) {
  std::vector<std::string> hits;
  for (const auto& file : sourcesUnder(folder)) {
    ++scanned;
    const auto found = includesMatching(file, rule);
    hits.insert(hits.end(), found.begin(), found.end());
  }
  return hits;
}

// The hits of `rule` in every source file of the game's folders but `except`; `scanned` counts
// the files read.
std::vector<std::string> gameIncludesMatching(const std::regex& rule, size_t& scanned, const fs::path& except = {}) {
  std::vector<std::string> hits;
  for (const auto& folder : gameFolders()) {
    if (folder == except) continue;
    const auto found = includesUnder(folder, rule, scanned);
    hits.insert(hits.end(), found.begin(), found.end());
  }
  return hits;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(IncludeRulesTest, TheEngineIncludesNoOtherFolderOfTheProject) {
  // Any top-level folder but the engine's own, as the first part of an include path.
  std::string others;
  for (const auto& entry : fs::directory_iterator(kRoot)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "engine" && std::regex_match(name, std::regex("[A-Za-z0-9_]+")))
      others += (others.empty() ? "" : "|") + name;
  }
  ASSERT_FALSE(others.empty());
  const std::regex rule("^\\s*#\\s*include\\s*[<\"](" + others + ")/");
  size_t scanned = 0;
  const auto hits = includesUnder(kRoot / "engine", rule, scanned);
  ASSERT_GT(scanned, 50u) << "the engine's sources were not found under " << kRoot;
  EXPECT_TRUE(hits.empty()) << joined(hits);
}

TEST(IncludeRulesTest, TheGameIncludesNoSdlHeader) {
  const std::regex rule("^\\s*#\\s*include\\s*[<\"]SDL");
  size_t scanned = 0;
  const auto hits = gameIncludesMatching(rule, scanned);
  ASSERT_GT(scanned, 50u) << "the game's sources were not found under " << kRoot;
  EXPECT_TRUE(hits.empty()) << joined(hits);
}

// The application starts the screens: the screens, the state, the sound and the rest of the game
// sit below it and include nothing of app/.
TEST(IncludeRulesTest, OnlyTheApplicationIncludesTheApplication) {
  const std::regex rule("^\\s*#\\s*include\\s*[<\"]app/");
  size_t scanned = 0;
  const auto hits = gameIncludesMatching(rule, scanned, kRoot / "app");
  ASSERT_GT(scanned, 50u) << "the game's sources were not found under " << kRoot;
  EXPECT_TRUE(hits.empty()) << joined(hits);
}

// The shared screen parts sit below the screens they are shared by.
TEST(IncludeRulesTest, TheSharedScreenPartsIncludeNoScreen) {
  const std::regex rule("^\\s*#\\s*include\\s*[<\"]scenes/(?!common/)");
  size_t scanned = 0;
  const auto hits = includesUnder(kRoot / "scenes" / "common", rule, scanned);
  ASSERT_GT(scanned, 5u) << "the shared screen parts were not found under " << kRoot;
  EXPECT_TRUE(hits.empty()) << joined(hits);
}

// The build chooses a platform's files; a shared file holds no branch for the browser. Only web
// files (under a web/ folder, or named Web...) name the browser build's compiler.
TEST(IncludeRulesTest, OnlyWebFilesAskForTheBrowserBuild) {
  // Its storage hook leaves the save's rules for a web file of its own: until then the one other.
  const fs::path waiting = fs::path("state") / "DataManager.cpp";
  const std::string macro = std::string("__") + "EMSCRIPTEN__";  // spelt in two, so this file passes
  std::vector<std::string> hits;
  size_t scanned = 0;
  for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      const bool outside = name == "node_modules" || name.starts_with("build") || name.starts_with(".");
      if (outside || name == "web") it.disable_recursion_pending();
      continue;
    }
    const fs::path relative = fs::relative(it->path(), kRoot);
    if (!it->is_regular_file() || !isSource(it->path()) || name.starts_with("Web") || relative == waiting) continue;
    ++scanned;
    std::ifstream in(it->path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      if (line.find(macro) != std::string::npos)
        hits.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
  }
  ASSERT_GT(scanned, 100u) << "the sources were not found under " << kRoot;
  EXPECT_TRUE(hits.empty()) << joined(hits);
}

}  // namespace
