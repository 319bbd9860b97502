// One atlas: frames packed into a texture with extruded edges, its frame list as a property list,
// and the encrypted texture container bytes.
#pragma once

#include "engine/base/Value.h"
#include "engine/render/Image.h"
#include "engine/render/TextureContainer.h"
#include "tools/bake/core/Packer.h"

#include <optional>
#include <string>
#include <vector>

namespace bake {

// Space around each frame in the texture; its edge pixels are copied into it so bilinear
// sampling at a frame's edge never picks up a neighbour.
inline constexpr int kAtlasBorder = 2;
inline constexpr int kAtlasMaxSide = 2048;

struct AtlasFrame {
  std::string name;
  const engine::Image* image = nullptr;  // not owned
};

struct BuiltAtlas {
  engine::Image texture;
  // frame name -> rectangle in the texture; frames with identical pixels share one rectangle
  std::vector<std::pair<std::string, PackRect>> rects;
};

// Packs the frames. Nothing (and `error` says why) when they do not fit in kAtlasMaxSide.
// An atlas without frames is a 1 x 1 transparent texture.
std::optional<BuiltAtlas> buildAtlas(const std::vector<AtlasFrame>& frames, std::string* error = nullptr);

// The frame list of an atlas whose texture file is `textureFileName`.
engine::Value frameList(const BuiltAtlas& atlas, const std::string& textureFileName);

}  // namespace bake
