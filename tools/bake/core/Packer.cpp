// MaxRects packing (best short side fit) over a range of candidate texture widths.
#include "tools/bake/core/Packer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>

namespace bake {

namespace {

// Finds a compact layout by trial: pack sorts the sizes once, then fills a fresh MaxRects bin for
// each candidate width and keeps the result with the smallest used area. A bin tracks its free
// space as rectangles that may overlap; insert picks one and place cuts the used area out of all
// of them. Sizes grow by the border on each side before insertion, and the border is taken off
// again in the placements.
struct Rect {
  int x, y, w, h;
};

bool contains(const Rect& a, const Rect& b) {
  return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// One MaxRects bin of fixed width and height.
class MaxRects {
 public:
  MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

  bool insert(int w, int h, Rect& out) {
    int bestShort = INT_MAX, bestLong = INT_MAX;
    const Rect* best = nullptr;
    for (const Rect& f : free_) {
      if (f.w < w || f.h < h) continue;
      const int dw = f.w - w, dh = f.h - h;
      const int s = std::min(dw, dh), l = std::max(dw, dh);
      // prefer low placements first so the used height stays small, then the tightest fit
      if (!best || f.y < best->y || (f.y == best->y && (s < bestShort || (s == bestShort && l < bestLong)))) {
        best = &f;
        bestShort = s;
        bestLong = l;
      }
    }
    if (!best) return false;
    // Copied out before place runs, because place replaces free_ and leaves `best` dangling.
    out = {best->x, best->y, w, h};
    place(out);
    return true;
  }

 private:
  // Cuts `used` out of each free rectangle it overlaps, leaving up to four strips that may overlap
  // one another. A 30 x 20 piece at the corner of a 100 x 100 bin leaves 70 x 100 to its right and
  // 100 x 80 below.
  void place(const Rect& used) {
    std::vector<Rect> next;
    next.reserve(free_.size() + 4);
    for (const Rect& f : free_) {
      if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    // drop free rectangles contained in others
    std::vector<Rect> pruned;
    pruned.reserve(next.size());
    for (std::size_t i = 0; i < next.size(); ++i) {
      bool inside = false;
      for (std::size_t j = 0; j < next.size() && !inside; ++j) {
        if (i == j) continue;
        // Equal rectangles contain each other; the index test keeps the first of them, where
        // otherwise both would be dropped and the space lost.
        if (contains(next[j], next[i]) && !(contains(next[i], next[j]) && j > i)) inside = true;
      }
      if (!inside) pruned.push_back(next[i]);
    }
    free_ = std::move(pruned);
  }

  std::vector<Rect> free_;
};

}  // namespace

std::optional<PackResult> pack(const std::vector<PackRect>& sizes, int border, int maxSide) {
  PackResult empty;
  if (sizes.empty()) return empty;
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  int widest = 0;
  std::int64_t area = 0;
  for (const PackRect& r : sizes) {
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    widest = std::max(widest, r.width + 2 * border);
    area += static_cast<std::int64_t>(r.width + 2 * border) * (r.height + 2 * border);
    if (r.width + 2 * border > maxSide || r.height + 2 * border > maxSide) return std::nullopt;
  }
  // tallest first, then widest: the usual good order for shelf-like MaxRects filling
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    return sizes[a].width > sizes[b].width;
  });

  std::optional<PackResult> best;
  std::int64_t bestArea = INT64_MAX;
  // Limits the number of trials: with widest 128 and maxSide 2048 the step is 1920 / 96 = 20.
  const int step = std::max(4, (maxSide - widest) / 96);
  for (int w = widest; w <= maxSide; w += step) {
    // Even at full height this width has less area than the bordered frames need together.
    if (static_cast<std::int64_t>(w) * maxSide < area) continue;
    MaxRects bin(w, maxSide);
    PackResult result;
    result.placements.resize(sizes.size());
    bool ok = true;
    int usedW = 0, usedH = 0;
    for (std::size_t i : order) {
      Rect r{};
      if (!bin.insert(sizes[i].width + 2 * border, sizes[i].height + 2 * border, r)) {
        ok = false;
        break;
      }
      // Stored under the input index, not the sorted one, so placements match the order of
      // `sizes`.
      result.placements[i] = {r.x + border, r.y + border, sizes[i].width, sizes[i].height};
      usedW = std::max(usedW, r.x + r.w);
      usedH = std::max(usedH, r.y + r.h);
    }
    if (!ok) continue;
    // The texture is cropped to what was used, so it can be narrower than the bin.
    result.width = usedW;
    result.height = usedH;
    const std::int64_t a = static_cast<std::int64_t>(usedW) * usedH;
    if (a < bestArea) {
      bestArea = a;
      best = std::move(result);
    }
    // Without this exit the next line would step back and try maxSide again for ever.
    if (w == maxSide) break;
    if (w + step > maxSide) w = maxSide - step;
  }
  return best;
}

}  // namespace bake
