// A review sheet of how the pieces fit: a mock main screen assembled from the frames at the
// positions the screens place them, the two portrait windows under it, next to every plain
// picture at half size.
#pragma once

#include "engine/render/Image.h"
#include "tools/bake/Registry.h"

#include <vector>

namespace bake {

// `frames` holds one picture per frame recipe and `files` one per file recipe, in registry order.
engine::Image screenSheet(const Registry& registry, const std::vector<engine::Image>& frames,
                          const std::vector<engine::Image>& files);

// Draws every file recipe (see drawFrames).
std::vector<engine::Image> drawFiles(const Registry& registry, unsigned threads, std::vector<std::string>& errors);

}  // namespace bake
