// The game's icon: an old round cash coin with a square hole, gold on a loan-shark red tile, the
// coin reading 钱庄 from 64 pixels up. It is drawn afresh at every size the desktop asks for
// (not scaled from one bitmap), so the small sizes stay crisp; the window shows the same picture.
#include "tools/bake/ui/Style.h"
#include "tools/bake/ui/UiArt.h"
#include "tools/bake/ui/Draw.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bake::ui {

namespace {

using namespace palette;

void appIcon(Canvas& c) {
  cairo_t* cr = c.cr();
  const double n = c.width();
  const double u = n / 512.0;                                  // one unit of the 512-pixel design
  const auto ink = [u](double w) { return std::max(1.0, w * u); };  // a line never thinner than a pixel

  // the tile
  c.roundedRect(16 * u, 16 * u, 480 * u, 480 * u, 100 * u);
  gradientFill(c, 16 * u, lighten(RED, 0.12), 496 * u, RED_DARK);
  strokeInk(c, ink(14));

  // the coin: a shadow below, the gold face, an inner rim
  const double cx = 256 * u, cy = 250 * u, r = 182 * u;
  c.circle(cx, cy + 16 * u, r);
  c.setColor(INK, 0.45);
  cairo_fill(cr);
  c.circle(cx, cy, r);
  gradientFill(c, cy - r, lighten(GOLD, 0.25), cy + r, GOLD_DARK);
  strokeInk(c, ink(12));
  c.circle(cx, cy, r * 0.80);
  c.setColor(darken(GOLD_DARK, 0.15));
  cairo_set_line_width(cr, ink(10));
  cairo_stroke(cr);
  // a light on the upper left of the face
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.90, M_PI * 1.05, M_PI * 1.45);
  c.setColor(WHITE, 0.55);
  cairo_set_line_width(cr, ink(14));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);

  // the square hole shows the tile through it
  const double h = 84 * u;
  cairo_rectangle(cr, cx - h / 2, cy - h / 2, h, h);
  c.setColor(RED_DARK);
  cairo_fill_preserve(cr);
  strokeInk(c, ink(10));

  // the two characters, above and below the hole, where they can still be read
  if (n >= 64) {
    const double size = 92 * u;
    const Rgb letter = darken(RED_DARK, 0.1);
    double tw = 0, th = 0;
    c.measureText("钱", size, tw, th);
    c.text("钱", cx, cy - 96 * u - th / 2, size, letter, Align::Center);
    c.measureText("庄", size, tw, th);
    c.text("庄", cx, cy + 96 * u - th / 2, size, letter, Align::Center);
  }
}

}  // namespace

void registerIcon(Registry& r) {
  for (int size : kIconSizes) {
    const std::string edge = std::to_string(size);
    r.file("icons/hicolor/" + edge + "x" + edge + "/apps/loan-office.png", sized(size, size, appIcon));
  }
}

}  // namespace bake::ui
