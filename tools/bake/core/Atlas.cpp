// Atlas composition: identical frames share pixels, edges are extruded into the border.
#include "tools/bake/core/Atlas.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace bake {

namespace {

std::size_t pixelHash(const engine::Image& img) {
  std::string_view bytes(reinterpret_cast<const char*>(img.pixels.data()), img.pixels.size());
  return std::hash<std::string_view>{}(bytes) ^ (static_cast<std::size_t>(img.width) << 1);
}

bool samePixels(const engine::Image& a, const engine::Image& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Copies `img` into `dst` at (x, y) and repeats its outermost rows and columns `border` times
// outwards, corners included.
void blitExtruded(engine::Image& dst, const engine::Image& img, int x, int y, int border) {
  for (int row = -border; row < img.height + border; ++row) {
    const int sy = std::clamp(row, 0, img.height - 1);
    const int dy = y + row;
    if (dy < 0 || dy >= dst.height) continue;
    for (int col = -border; col < img.width + border; ++col) {
      const int dx = x + col;
      if (dx < 0 || dx >= dst.width) continue;
      const int sx = std::clamp(col, 0, img.width - 1);
      std::memcpy(dst.pixel(dx, dy), img.pixel(sx, sy), 4);
    }
  }
}

}  // namespace

std::optional<BuiltAtlas> buildAtlas(const std::vector<AtlasFrame>& frames, std::string* error) {
  BuiltAtlas out;
  if (frames.empty()) {
    out.texture = engine::Image(1, 1);
    return out;
  }
  // one packed rectangle per distinct picture
  std::vector<const engine::Image*> unique;
  std::vector<std::size_t> slotOf(frames.size());
  std::unordered_multimap<std::size_t, std::size_t> byHash;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const engine::Image& img = *frames[i].image;
    const std::size_t h = pixelHash(img);
    std::size_t slot = unique.size();
    auto range = byHash.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
      if (samePixels(*unique[it->second], img)) {
        slot = it->second;
        break;
      }
    }
    if (slot == unique.size()) {
      unique.push_back(&img);
      byHash.emplace(h, slot);
    }
    slotOf[i] = slot;
  }
  std::vector<PackRect> sizes;
  sizes.reserve(unique.size());
  for (const engine::Image* img : unique) sizes.push_back({0, 0, img->width, img->height});
  auto packed = pack(sizes, kAtlasBorder, kAtlasMaxSide);
  if (!packed) {
    if (error) *error = "frames do not fit in " + std::to_string(kAtlasMaxSide) + " x " + std::to_string(kAtlasMaxSide);
    return std::nullopt;
  }
  out.texture = engine::Image(packed->width, packed->height);
  for (std::size_t s = 0; s < unique.size(); ++s) {
    const PackRect& r = packed->placements[s];
    blitExtruded(out.texture, *unique[s], r.x, r.y, kAtlasBorder);
  }
  for (std::size_t i = 0; i < frames.size(); ++i) out.rects.emplace_back(frames[i].name, packed->placements[slotOf[i]]);
  return out;
}

engine::Value frameList(const BuiltAtlas& atlas, const std::string& textureFileName) {
  engine::Value::Dictionary framesDict;
  for (const auto& [name, r] : atlas.rects) {
    engine::Value::Dictionary f;
    f["x"] = r.x;
    f["y"] = r.y;
    f["width"] = r.width;
    f["height"] = r.height;
    framesDict[name] = std::move(f);
  }
  engine::Value::Dictionary meta;
  meta["textureFileName"] = textureFileName;
  meta["width"] = atlas.texture.width;
  meta["height"] = atlas.texture.height;
  engine::Value::Dictionary root;
  root["frames"] = std::move(framesDict);
  root["metadata"] = std::move(meta);
  return root;
}

}  // namespace bake
