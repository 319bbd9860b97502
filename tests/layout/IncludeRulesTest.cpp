// The layering of the source tree, read from the files themselves: every include points down the
// layer order (the README's layer table, stated again below), no files of different folders
// include each other round a circle, the engine includes nothing of the game, the game reaches
// the window, the sound and the input only through the engine, only the application (app/)
// includes the application, and the parts every screen shares include no screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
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
    if (!it->is_regular_file() || !isSource(it->path()) || name.starts_with("Web")) continue;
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

// --- The layer order ----------------------------------------------------------------------------

// The layers, lowest first. A file may include files of its own folder, of a lower layer, and of
// its own layer only where the layer is one whose folders work as one ("together"); a folder is
// the longest prefix of a file's path named here. Files outside every folder named here (the
// build's own, the baker's) are not checked.
struct Layer {
  std::vector<std::string> folders;
  bool together = false;  // its folders include one another (but round no circle)
};

const std::vector<Layer>& layerOrder() {
  static const std::vector<Layer> layers{
      {{"engine/base"}},
      {{"engine/render"}},
      {{"engine/audio", "engine/net"}},
      // Nodes run actions and own touch listeners; actions and listeners act on nodes.
      {{"engine/scene", "engine/action", "engine/input"}, true},
      // What every backend implements or shares: clipboard, file hand-off, options, frame stats.
      {{"engine/platform"}},
      {{"engine/runtime"}},
      {{"engine/scripting"}},
      {{"engine/platform/desktop", "engine/platform/web"}},
      {{"engine/platform/headless"}},  // draws, writes text and fetches with the desktop's libraries
      // The engine's door: runApplication picks the backend and runs the application on it.
      // Its steps that differ by platform are each platform's own file (PlatformRun.h declares
      // them), above the backends they choose among.
      {{"engine/platform/Platform.", "engine/platform/PlatformRun.", "engine/platform/desktop/DesktopRun.",
        "engine/platform/web/WebRun."},
       true},
      {{"support"}},
      {{"state"}},
      {{"tools/economy"}},  // the balance report: the rules of play alone
      {{"audio", "bridge"}},
      {{"promo"}},
      {{"scenes/common"}},
      // The screens open one another.
      {{"scenes/door", "scenes/main", "scenes/promo", "scenes/record", "scenes/shop", "scenes/start"}, true},
      {{"app"}},
      {{"tools/gallery"}},  // the engine gallery, under the game's name and icon
      {{"tests", "bench"}},
  };
  return layers;
}

// The arrows that still point against the order or close a circle, each with the engineer whose
// change removes it: a file whose includes may still point up, or "circle " and a file of a
// circle. Emptied as those changes land; a hit listed here is reported, not failed.
const std::vector<std::pair<std::string, std::string>>& knownExceptions() {
  static const std::vector<std::pair<std::string, std::string>> known{};
  return known;
}

struct Placed {
  int layer = -1;
  std::string folder;
};

// Where a file (its path from the root) sits in the order.
Placed place(const std::string& path) {
  Placed best;
  const auto& layers = layerOrder();
  for (int i = 0; i < static_cast<int>(layers.size()); ++i)
    for (const auto& folder : layers[i].folders) {
      const bool prefix = folder.back() == '.' ? path.starts_with(folder) : path.starts_with(folder + "/");
      if (prefix && folder.size() > best.folder.size()) best = {i, folder};
    }
  return best;
}

struct Include {
  std::string from, to;  // paths from the root
  int line = 0;
};

// Every include of a project file by a project file (paths from the root), outside the build
// trees and hidden folders.
std::vector<Include> projectIncludes(size_t& scanned) {
  std::vector<Include> found;
  const std::regex include("^\\s*#\\s*include\\s*\"([^\"]+)\"");
  for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.starts_with(".") || name.starts_with("build") || name == "node_modules")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !isSource(it->path())) continue;
    ++scanned;
    const std::string from = fs::relative(it->path(), kRoot).string();
    std::ifstream in(it->path());
    std::string text;
    std::smatch m;
    for (int number = 1; std::getline(in, text); ++number)
      if (std::regex_search(text, m, include) && fs::is_regular_file(kRoot / m[1].str()))
        found.push_back({from, m[1].str(), number});
  }
  return found;
}

bool known(const std::string& key) {
  for (const auto& [what, owner] : knownExceptions())
    if (key == what) return true;
  return false;
}

void reportKnown(const std::vector<std::string>& hits) {
  for (const auto& hit : hits) std::cout << "  known exception (still to go): " << hit << "\n";
}

TEST(IncludeRulesTest, EveryIncludePointsDownTheLayerOrder) {
  size_t scanned = 0;
  const auto includes = projectIncludes(scanned);
  ASSERT_GT(scanned, 300u) << "the sources were not found under " << kRoot;
  std::vector<std::string> against, stillKnown;
  size_t checked = 0;
  for (const auto& inc : includes) {
    const Placed from = place(inc.from), to = place(inc.to);
    if (from.layer < 0 || to.layer < 0 || from.folder == to.folder) continue;
    ++checked;
    const bool down = to.layer < from.layer || (to.layer == from.layer && layerOrder()[from.layer].together);
    if (down) continue;
    const std::string hit = inc.from + ":" + std::to_string(inc.line) + ": includes " + inc.to + " (" + from.folder +
                            " may not include " + to.folder + ")";
    (known(inc.from) ? stillKnown : against).push_back(hit);
  }
  std::cout << "layer order: " << checked << " includes between folders checked in " << scanned << " files, "
            << against.size() << " against the order\n";
  reportKnown(stillKnown);
  EXPECT_TRUE(against.empty()) << joined(against);
}

// A file's unit: its path without the extension, so that a header and its source are one.
std::string unitOf(const std::string& path) { return fs::path(path).replace_extension().string(); }
std::string folderOf(const std::string& unit) { return fs::path(unit).parent_path().string(); }

TEST(IncludeRulesTest, NoCircleRunsBetweenFilesOfDifferentFolders) {
  size_t scanned = 0;
  std::map<std::string, std::set<std::string>> arrows;
  for (const auto& inc : projectIncludes(scanned))
    if (unitOf(inc.from) != unitOf(inc.to)) arrows[unitOf(inc.from)].insert(unitOf(inc.to));
  ASSERT_GT(arrows.size(), 300u) << "the sources were not found under " << kRoot;

  // The strongly connected parts of the graph of units (Tarjan's), each a circle when it holds
  // more than one unit.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> circles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    for (const auto& w : arrows[v]) {
      if (!index.contains(w)) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack.contains(w)) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> part;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      part.push_back(w);
    } while (w != v);
    std::set<std::string> folders;
    for (const auto& u : part) folders.insert(folderOf(u));
    if (folders.size() > 1) circles.push_back(part);
  };
  std::vector<std::string> units;
  for (const auto& [unit, to] : arrows) units.push_back(unit);
  for (const auto& unit : units)
    if (!index.contains(unit)) visit(unit);

  std::vector<std::string> found, stillKnown;
  for (auto& part : circles) {
    std::sort(part.begin(), part.end());
    std::string text;
    for (const auto& u : part) text += (text.empty() ? "" : " <-> ") + u;
    bool isKnown = false;
    for (const auto& u : part) isKnown = isKnown || known("circle " + u);
    (isKnown ? stillKnown : found).push_back("a circle: " + text);
  }
  std::cout << "circles: " << arrows.size() << " files (a header and its source as one) checked, " << found.size()
            << " circles between folders\n";
  reportKnown(stillKnown);
  EXPECT_TRUE(found.empty()) << joined(found);
}

}  // namespace
