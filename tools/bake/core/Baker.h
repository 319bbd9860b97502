// The baker's run: draws every registered recipe on a pool of threads and writes the complete
// resources folder (atlases, plain images, sounds, data and episode files; the game's font is
// its own step, bakeGameFont, as it follows the texts rather than the art).
#pragma once

#include "engine/render/Image.h"
#include "tools/bake/Registry.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace bake {

// The atlases of the game, in loading order, then the two of the story player.
inline const std::array<std::string, 22> kAtlasNames = {
    "parts0", "parts1", "parts2", "parts3", "parts4", "chara0", "chara1", "chara2", "chara3", "chara4", "chara5",
    "area0",  "area1",  "area2",  "area3",  "area4",  "area5",  "area6",  "area7",  "area8",  "talk0",  "talk1"};

struct BakeOptions {
  std::string outDir;     // the resources folder to write
  std::string assetsDir;  // sources: data/ and scenario/ are copied from here
  unsigned threads = 2;
};

struct AtlasSummary {
  std::string name;
  int width = 0, height = 0;
  std::size_t frames = 0;
};

struct BakeSummary {
  std::vector<AtlasSummary> atlases;
  std::size_t files = 0, sounds = 0, copied = 0;
  std::vector<std::string> errors;
};

// Checks the recipes before anything is drawn: known atlas names, no name registered twice, file
// and sound paths with a known extension. Returns the problems found, one line each.
std::vector<std::string> validate(const Registry& registry);

// Draws every frame recipe (on `threads` threads). An image per frame recipe, in registry order;
// a recipe that fails leaves an empty image and a line in `errors`.
std::vector<engine::Image> drawFrames(const Registry& registry, unsigned threads, std::vector<std::string>& errors);

// The whole bake. Every problem is logged and listed in the summary; the run carries on with
// the rest so one broken recipe shows all the others' results too.
BakeSummary bakeAll(const Registry& registry, const BakeOptions& options);

}  // namespace bake
