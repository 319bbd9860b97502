// The screens' margins: on a screen of another shape than the design's, each background goes on
// beyond its edges. A margin picture ("bleed/" + the picture's name) holds the picture mirrored
// on every side, five copies across and three down, so that each copy meets its neighbour at a
// seamless edge (a street, a wall, a floor that goes on); a bar with buttons and fields drawn on
// it goes on as its own edge instead, plain (its outermost column and row drawn on and on, so
// nothing in the margin looks like a field or a button). Drawn at a quarter of the
// resolution: the screens that show the margins are the ones on which a point is well under a
// pixel. The middle copy is never drawn (the picture itself lies there); the screens cut the
// margin picture into the four strips around it (ScreenFrame::addBleed).
#include "tools/bake/ui/UiArt.h"

#include <algorithm>
#include <string>

namespace bake::ui {

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 3;
constexpr int kShrink = 4;

// The pictures and frames that get margins: the screens' backgrounds, and the bars and floors
// that run across the whole screen.
const char* const kPictures[] = {"main_bg/top_bg.png", "main_bg/shop_bg.jpg", "main_bg/l_bg.jpg",
                                 "main_bg/op_bg.jpg",  "main_bg/door.jpg",    "main_bg/talk_f_bg.png",
                                 "splash.png"};
const char* const kFrames[] = {"menu_bg_base.png", "area_bg_floor.png"};
const char* const kBars[] = {"top_f_header.png", "menu_bg.png"};

// Mirrors a coordinate of the tiled picture back into the picture: even copies from the middle
// one on are as drawn, odd ones flipped.
int mirrored(int at, int side, int copies) {
  const int copy = at / side;
  const int inside = at % side;
  return (copy - copies / 2) % 2 == 0 ? inside : side - 1 - inside;
}

// The nearest pixel of the middle copy: its edges drawn on.
int edge(int at, int side, int copies) { return std::clamp(at - copies / 2 * side, 0, side - 1); }

engine::Image marginOf(const engine::Image& picture, bool plain) {
  const auto from = plain ? edge : mirrored;
  const int tileW = (picture.width + kShrink - 1) / kShrink;
  const int tileH = (picture.height + kShrink - 1) / kShrink;
  engine::Image out(tileW * kColumns, tileH * kRows);
  for (int y = 0; y < out.height; ++y) {
    const int row = y / tileH;
    for (int x = 0; x < out.width; ++x) {
      const int column = x / tileW;
      std::uint8_t* px = out.pixel(x, y);
      if (row == kRows / 2 && column == kColumns / 2) continue;  // under the picture: never drawn
      // The box of source pixels this one stands for, within its copy, averaged.
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned count = 0;
      const int x0 = (x % tileW) * picture.width / tileW, x1 = std::max(x0 + 1, (x % tileW + 1) * picture.width / tileW);
      const int y0 = (y % tileH) * picture.height / tileH, y1 = std::max(y0 + 1, (y % tileH + 1) * picture.height / tileH);
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const int fx = from(column * picture.width + sx, picture.width, kColumns);
          const int fy = from(row * picture.height + sy, picture.height, kRows);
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

Drawer marginDrawer(Drawer original, bool plain = false) {
  return [original = std::move(original), plain] { return marginOf(original(), plain); };
}

}  // namespace

void registerBleeds(Registry& r) {
  for (const char* name : kPictures)
    for (const FileRecipe& f : r.files())
      if (f.path == name) {
        r.file(std::string("bleed/") + name, marginDrawer(f.draw));
        break;
      }
  for (const char* name : kFrames)
    for (const FrameRecipe& f : r.frames())
      if (f.name == name) {
        r.file(std::string("bleed/") + name, marginDrawer(f.draw));
        break;
      }
  for (const char* name : kBars)
    for (const FrameRecipe& f : r.frames())
      if (f.name == name) {
        r.file(std::string("bleed/") + name, marginDrawer(f.draw, true));
        break;
      }
}

}  // namespace bake::ui
