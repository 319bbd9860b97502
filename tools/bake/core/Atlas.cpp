// Atlas composition: transparent borders trimmed, identical frames share pixels, edges extruded
// into the border where the picture goes on.
#include "tools/bake/core/Atlas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace bake {

namespace {

// Which edges of a kept rectangle were cut: left, top, right, bottom.
using CutEdges = std::array<bool, 4>;

// Turns a list of pictures into one texture and a table of where each picture's kept pixels lie.
// buildAtlas crops each frame to its opaqueBox, looks the result up among the pieces kept so far,
// hands the distinct sizes to pack and blits each piece with its border; frameList then writes the
// finished atlas as a property list. The steps are joined by index: unique, sizes and
// packed->placements run in parallel, and slotOf leads from a frame to its entry in them.
struct Piece {
  engine::Image pixels;  // the kept rectangle
  // Part of a piece's identity: equal pixels with different cuts need different borders, so they
  // cannot share a rectangle.
  CutEdges cut{};
};

std::size_t pixelHash(const Piece& p) {
  std::string_view bytes(reinterpret_cast<const char*>(p.pixels.pixels.data()), p.pixels.pixels.size());
  // Width is mixed in because a 2 x 8 and a 4 x 4 picture of one colour have the same bytes. A
  // match is only a hint; samePiece decides.
  std::size_t h = std::hash<std::string_view>{}(bytes) ^ (static_cast<std::size_t>(p.pixels.width) << 1);
  for (bool c : p.cut) h = h * 31 + c;
  return h;
}

bool samePiece(const Piece& a, const Piece& b) {
  return a.cut == b.cut && a.pixels.width == b.pixels.width && a.pixels.height == b.pixels.height &&
         a.pixels.pixels == b.pixels.pixels;
}

// Copies row by row without clipping, so `r` has to lie inside `img`.
engine::Image crop(const engine::Image& img, const PackRect& r) {
  engine::Image out(r.width, r.height);
  for (int y = 0; y < r.height; ++y)
    std::memcpy(out.pixel(0, y), img.pixel(r.x, r.y + y), static_cast<std::size_t>(r.width) * 4);
  return out;
}

// Copies `img` into `dst` at (x, y) and repeats its outermost rows and columns `border` times
// outwards, corners included, except across cut edges, which stay transparent.
void blitExtruded(engine::Image& dst, const engine::Image& img, int x, int y, int border, const CutEdges& cut) {
  for (int row = -border; row < img.height + border; ++row) {
    if ((row < 0 && cut[1]) || (row >= img.height && cut[3])) continue;
    // Border rows read the nearest real row: with height 10 and border 2, rows -2 and -1 read row
    // 0, rows 10 and 11 read row 9.
    const int sy = std::clamp(row, 0, img.height - 1);
    const int dy = y + row;
    if (dy < 0 || dy >= dst.height) continue;
    for (int col = -border; col < img.width + border; ++col) {
      // A corner is filled only if both edges meeting there are uncut.
      if ((col < 0 && cut[0]) || (col >= img.width && cut[2])) continue;
      const int dx = x + col;
      if (dx < 0 || dx >= dst.width) continue;
      const int sx = std::clamp(col, 0, img.width - 1);
      std::memcpy(dst.pixel(dx, dy), img.pixel(sx, sy), 4);
    }
  }
}

}  // namespace

bool keepsWholeRectangle(const std::string& frameName) {
  static const std::array<std::string_view, 1> kWhole = {"window_waku.png"};
  return std::find(kWhole.begin(), kWhole.end(), frameName) != kWhole.end();
}

PackRect opaqueBox(const engine::Image& img) {
  // Starting values no pixel can have: maxX still at -1 after the scan means nothing visible was
  // found.
  int minX = img.width, minY = img.height, maxX = -1, maxY = -1;
  for (int y = 0; y < img.height; ++y) {
    const std::uint8_t* row = img.pixel(0, y);
    for (int x = 0; x < img.width; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      // Rows are scanned downwards, so the latest one is already the largest.
      maxY = y;
    }
  }
  if (maxX < 0) return {0, 0, 1, 1};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

bool isOpaque(const engine::Image& img) {
  for (std::size_t i = 3; i < img.pixels.size(); i += 4)
    if (img.pixels[i] != 255) return false;
  return !img.empty();
}

std::optional<BuiltAtlas> buildAtlas(const std::vector<AtlasFrame>& frames, std::string* error) {
  BuiltAtlas out;
  if (frames.empty()) {
    out.texture = engine::Image(1, 1);
    return out;
  }
  // one packed rectangle per distinct kept picture
  std::vector<Piece> unique;
  std::vector<std::size_t> slotOf(frames.size());
  std::unordered_multimap<std::size_t, std::size_t> byHash;
  out.frames.resize(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const engine::Image& img = *frames[i].image;
    // An untrimmed frame gets its full rectangle, hence no cut edges below and a border extruded
    // on all four sides.
    const PackRect box = frames[i].trim ? opaqueBox(img) : PackRect{0, 0, img.width, img.height};
    PlacedFrame& placed = out.frames[i];
    placed.name = frames[i].name;
    placed.offsetX = box.x;
    placed.offsetY = box.y;
    placed.sourceWidth = img.width;
    placed.sourceHeight = img.height;
    Piece piece;
    piece.pixels = box.width == img.width && box.height == img.height ? img : crop(img, box);
    // For example, a 100 x 50 picture kept as {10, 0, 90, 50} is cut on the left only.
    piece.cut = {box.x > 0, box.y > 0, box.x + box.width < img.width, box.y + box.height < img.height};
    // Judged after trimming, so a transparent margin does not stop a frame from counting as
    // opaque.
    placed.opaque = isOpaque(piece.pixels);
    const std::size_t h = pixelHash(piece);
    // Doubles as "not found" and as the index the piece will get if it is appended.
    std::size_t slot = unique.size();
    auto range = byHash.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
      if (samePiece(unique[it->second], piece)) {
        slot = it->second;
        break;
      }
    }
    if (slot == unique.size()) {
      unique.push_back(std::move(piece));
      byHash.emplace(h, slot);
    }
    slotOf[i] = slot;
  }
  std::vector<PackRect> sizes;
  sizes.reserve(unique.size());
  for (const Piece& p : unique) sizes.push_back({0, 0, p.pixels.width, p.pixels.height});
  auto packed = pack(sizes, kAtlasBorder, kAtlasMaxSide);
  if (!packed) {
    if (error) *error = "frames do not fit in " + std::to_string(kAtlasMaxSide) + " x " + std::to_string(kAtlasMaxSide);
    return std::nullopt;
  }
  out.texture = engine::Image(packed->width, packed->height);
  for (std::size_t s = 0; s < unique.size(); ++s) {
    const PackRect& r = packed->placements[s];
    // `r` covers the piece itself; the border is painted outside it, in the space pack was asked
    // to leave.
    blitExtruded(out.texture, unique[s].pixels, r.x, r.y, kAtlasBorder, unique[s].cut);
  }
  // Frames sharing a piece get the same rectangle but keep their own offsets and source sizes.
  for (std::size_t i = 0; i < frames.size(); ++i) out.frames[i].rect = packed->placements[slotOf[i]];
  return out;
}

engine::Value frameList(const BuiltAtlas& atlas, const std::string& textureFileName) {
  engine::Value::Dictionary framesDict;
  for (const PlacedFrame& p : atlas.frames) {
    engine::Value::Dictionary f;
    f["x"] = p.rect.x;
    f["y"] = p.rect.y;
    f["width"] = p.rect.width;
    f["height"] = p.rect.height;
    f["offsetX"] = p.offsetX;
    f["offsetY"] = p.offsetY;
    f["sourceWidth"] = p.sourceWidth;
    f["sourceHeight"] = p.sourceHeight;
    if (p.opaque) f["opaque"] = true;
    framesDict[p.name] = std::move(f);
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
