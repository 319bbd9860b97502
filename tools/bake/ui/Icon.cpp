// The game's icon: an old round cash coin with a square hole, gold on a loan-shark red tile, the
// coin reading 钱庄 from 64 pixels up. It is drawn afresh at every size the desktop asks for
// (not scaled from one bitmap), so the small sizes stay crisp; the window shows the same picture.
// A second form for the web page's home-screen icon fills its square to the edges, the coin
// inside the safe circle that any mask the phone applies leaves whole.
#include "tools/bake/ui/Style.h"
#include "tools/bake/ui/UiArt.h"
#include "tools/bake/ui/Draw.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bake::ui {

namespace {

using namespace palette;

// The coin around (cx, cy) with radius r, its shadow below; `u` is one unit of the 512-pixel
// design, for the lines.
void coin(Canvas& c, double cx, double cy, double r, double u) {
  cairo_t* cr = c.cr();
  const auto ink = [u](double w) { return std::max(1.0, w * u); };  // a line never thinner than a pixel
  const double k = r / 182.0;  // the coin's own unit: the design's coin is 182 units across the radius

  // a shadow below, the gold face, an inner rim
  c.circle(cx, cy + 16 * k, r);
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
  const double h = 84 * k;
  cairo_rectangle(cr, cx - h / 2, cy - h / 2, h, h);
  c.setColor(RED_DARK);
  cairo_fill_preserve(cr);
  strokeInk(c, ink(10));

  // the two characters, above and below the hole, where they can still be read
  if (r >= 22) {
    const double size = 92 * k;
    const Rgb letter = darken(RED_DARK, 0.1);
    double tw = 0, th = 0;
    c.measureText("钱", size, tw, th);
    c.text("钱", cx, cy - 96 * k - th / 2, size, letter, Align::Center);
    c.measureText("庄", size, tw, th);
    c.text("庄", cx, cy + 96 * k - th / 2, size, letter, Align::Center);
  }
}

// The desktop's icon: the coin on a rounded red tile.
void appIcon(Canvas& c) {
  const double n = c.width();
  const double u = n / 512.0;
  c.roundedRect(16 * u, 16 * u, 480 * u, 480 * u, 100 * u);
  gradientFill(c, 16 * u, lighten(RED, 0.12), 496 * u, RED_DARK);
  strokeInk(c, std::max(1.0, 14 * u));
  coin(c, 256 * u, 250 * u, 182 * u, u);
}

// The home screen's icon, which the phone cuts to its own shape (a circle, a rounded square): red
// to every edge, and the coin with its shadow inside the central circle of 80 % of the width
// that every such shape keeps (kMaskableSafeRadius).
void maskableIcon(Canvas& c) {
  const double n = c.width();
  const double u = n / 512.0;
  cairo_rectangle(c.cr(), 0, 0, n, n);
  gradientFill(c, 0, lighten(RED, 0.12), n, RED_DARK);
  // The coin and its shadow (16/182 of the radius lower), centred together, reach r (1 + 8/182)
  // from the centre: a little inside the safe circle.
  const double r = 0.92 * kMaskableSafeRadius * n / (1 + 8.0 / 182.0);
  coin(c, n / 2, n / 2 - 8 * r / 182.0, r, u);
}

}  // namespace

void registerIcon(Registry& r) {
  for (int size : kIconSizes) {
    const std::string edge = std::to_string(size);
    r.file("icons/hicolor/" + edge + "x" + edge + "/apps/loan-office.png", sized(size, size, appIcon));
  }
  for (int size : kMaskableIconSizes) {
    const std::string edge = std::to_string(size);
    r.file("icons/maskable/" + edge + "x" + edge + "/loan-office.png", sized(size, size, maskableIcon));
  }
}

}  // namespace bake::ui
