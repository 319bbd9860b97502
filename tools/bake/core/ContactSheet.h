// A review sheet: every frame of every atlas on one labelled picture.
#pragma once

#include "engine/render/Image.h"
#include "tools/bake/Registry.h"

#include <string>
#include <vector>

namespace bake {

// `images` holds one picture per frame recipe, in registry order (see drawFrames). `atlases`
// limits the sheet to those atlases (empty: all of them).
engine::Image contactSheet(const Registry& registry, const std::vector<engine::Image>& images,
                           const std::vector<std::string>& atlases = {});

}  // namespace bake
