// Rectangle packing for the atlases: places every frame (plus a border for edge extrusion) in
// the smallest texture it can find, no side longer than the given limit.
#pragma once

#include <optional>
#include <vector>

namespace bake {

struct PackRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct PackResult {
  int width = 0;
  int height = 0;
  std::vector<PackRect> placements;  // one per input size, same order; the frame's own pixels
};

// Packs rectangles of the given sizes, each surrounded by `border` pixels of its own (so two
// frames stand 2 * border apart and a frame never touches the texture edge). Tries many texture
// widths with a MaxRects best-short-side-fit packer and keeps the smallest area. Nothing when the
// rectangles cannot fit within maxSide x maxSide.
std::optional<PackResult> pack(const std::vector<PackRect>& sizes, int border, int maxSide);

}  // namespace bake
