// One atlas: frames trimmed of their transparent borders and packed into a texture with extruded
// edges, its frame list as a property list, and the encrypted texture container bytes.
#pragma once

#include "engine/base/Value.h"
#include "engine/render/Image.h"
#include "engine/render/TextureContainer.h"
#include "tools/bake/core/Packer.h"

#include <optional>
#include <string>
#include <vector>

namespace bake {

// Space around each frame in the texture. Along an edge where the picture goes on (an edge that
// was not trimmed) its edge pixels are copied into it, so bilinear sampling at a frame's edge never
// picks up a neighbour; along a trimmed edge it stays transparent, as the cut-away border was.
inline constexpr int kAtlasBorder = 2;
inline constexpr int kAtlasMaxSide = 2048;

// Frames that must keep their exact rectangle: nine-slice sources are cut by fixed insets.
bool keepsWholeRectangle(const std::string& frameName);

// The smallest rectangle holding every pixel of `img` that is not fully transparent; a fully
// transparent picture keeps its top-left pixel (1 x 1).
PackRect opaqueBox(const engine::Image& img);

struct AtlasFrame {
  std::string name;
  const engine::Image* image = nullptr;  // not owned
  bool trim = true;                      // cut the fully transparent border away before packing
};

struct PlacedFrame {
  std::string name;
  PackRect rect;                        // the kept pixels in the texture
  int offsetX = 0, offsetY = 0;         // their top-left inside the original picture
  int sourceWidth = 0, sourceHeight = 0;  // the original picture
  bool opaque = false;                  // every kept pixel has full alpha: drawn without blending
};

struct BuiltAtlas {
  engine::Image texture;
  // in the order given; frames whose kept pixels are identical share one rectangle
  std::vector<PlacedFrame> frames;
};

// Packs the frames. Nothing (and `error` says why) when they do not fit in kAtlasMaxSide.
// An atlas without frames is a 1 x 1 transparent texture.
std::optional<BuiltAtlas> buildAtlas(const std::vector<AtlasFrame>& frames, std::string* error = nullptr);

// Whether every pixel of `img` has full alpha.
bool isOpaque(const engine::Image& img);

// The frame list of an atlas whose texture file is `textureFileName`, trims included, and
// `opaque` for the frames whose every pixel has full alpha.
engine::Value frameList(const BuiltAtlas& atlas, const std::string& textureFileName);

}  // namespace bake
