// The screens' margins: on a screen of another shape than the design's, each background goes on
// beyond its edges. A margin picture ("bleed/" + the picture's name) holds the scene of the
// picture mirrored on every side, five copies across and three down, so that each copy meets its
// neighbour at a seamless edge (a street, a wall, a floor that goes on). Its source is the
// picture's scene without what is written or set on it (a title, a seal, a notice), so that no
// mirrored text stands in the margins. Drawn at a quarter of the resolution: the screens that
// show the margins are the ones on which a point is well under a pixel. The middle copy is never
// drawn (the picture itself lies there) but is filled all the same, so that a strip's edge next to
// it filters into the scene rather than into a dark seam; the screens cut the margin picture into
// the four strips around it (ScreenFrame::addBleed). Bars and shades go on as their own plain edge, drawn by the
// screens from the picture itself (ScreenFrame::addPlainEdges), and need no margin picture.
#include "tools/bake/ui/UiArt.h"

#include <algorithm>
#include <string>
#include <utility>

namespace bake::ui {

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 3;
constexpr int kShrink = 4;
// A margin is the scene softened and seen beside the design: JPEG's quality 70 shows no
// difference there and halves the bytes a first visit to the page downloads for it.
constexpr int kMarginJpegQuality = 70;

// Mirrors a coordinate of the tiled picture back into the picture: even copies from the middle
// one on are as drawn, odd ones flipped.
int mirrored(int at, int side, int copies) {
  const int copy = at / side;
  const int inside = at % side;
  return (copy - copies / 2) % 2 == 0 ? inside : side - 1 - inside;
}

engine::Image marginOf(const engine::Image& picture) {
  const int tileW = (picture.width + kShrink - 1) / kShrink;
  const int tileH = (picture.height + kShrink - 1) / kShrink;
  engine::Image out(tileW * kColumns, tileH * kRows);
  for (int y = 0; y < out.height; ++y) {
    const int row = y / tileH;
    for (int x = 0; x < out.width; ++x) {
      const int column = x / tileW;
      std::uint8_t* px = out.pixel(x, y);
      // The box of source pixels this one stands for, within its copy, averaged.
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned count = 0;
      const int x0 = (x % tileW) * picture.width / tileW, x1 = std::max(x0 + 1, (x % tileW + 1) * picture.width / tileW);
      const int y0 = (y % tileH) * picture.height / tileH, y1 = std::max(y0 + 1, (y % tileH + 1) * picture.height / tileH);
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const int fx = mirrored(column * picture.width + sx, picture.width, kColumns);
          const int fy = mirrored(row * picture.height + sy, picture.height, kRows);
          const std::uint8_t* p = picture.pixel(fx, fy);
          for (int k = 0; k < 4; ++k) sum[k] += p[k];
          ++count;
        }
      }
      for (int k = 0; k < 4; ++k) px[k] = static_cast<std::uint8_t>(sum[k] / count);
    }
  }
  return out;
}

}  // namespace

void addMargin(Registry& r, const std::string& name, Drawer scene) {
  r.file("bleed/" + name, [scene = std::move(scene)] { return marginOf(scene()); }, kMarginJpegQuality);
}

}  // namespace bake::ui
