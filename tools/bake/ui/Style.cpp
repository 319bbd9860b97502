// Shared shapes of the UI art.
#include "tools/bake/ui/Style.h"

#include <algorithm>
#include <cmath>

namespace bake::ui {

// t is not clamped: 0 gives a, 1 gives b. darken(c, 0.28) therefore keeps 72% of each channel.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb greyOut(Rgb c) {
  // The weights add up to 1, so white stays at 1 and black at 0 before the pull towards GRAY.
  const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return mix(Rgb{l, l, l}, palette::GRAY, 0.45);
}

void fillInk(Canvas& c, Rgb fill, double width, double alpha) {
  cairo_t* cr = c.cr();
  c.setColor(fill, alpha);
  // Keeps the path for the outline. The stroke is centred on it, so half its width covers the edge
  // of the fill; alpha touches the fill alone.
  cairo_fill_preserve(cr);
  strokeInk(c, width);
}

void strokeInk(Canvas& c, double width) {
  cairo_t* cr = c.cr();
  // Join, cap and width stay set on the context after the call, so later plain cairo strokes
  // inherit them.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  c.setColor(palette::INK);
  cairo_stroke(cr);
}

void buttonFace(Canvas& c, double x, double y, double w, double h, Rgb face, double radius) {
  cairo_t* cr = c.cr();
  const double r = radius < 0 ? h * 0.42 : radius;
  // soft shadow
  for (int i = 3; i >= 1; --i) {
    // Offsets run from 4.8 down to 1.6 rows, and the overlapping layers add up, so the shadow is
    // darkest next to the button. Callers must leave that room below the face.
    c.roundedRect(x + i * 0.4, y + i * 1.6, w, h, r);
    c.setColor(palette::INK, 0.10);
    cairo_fill(cr);
  }
  // body with a darker lower lip
  c.roundedRect(x, y, w, h, r);
  c.setColor(darken(face, 0.28));
  cairo_fill(cr);
  // Stops 14% above the bottom, which leaves the darker lip showing; captions are centred in the
  // remaining 86%.
  c.roundedRect(x, y, w, h - h * 0.14, r);
  c.setColor(face);
  cairo_fill(cr);
  // highlight along the top
  c.roundedRect(x + w * 0.08, y + h * 0.10, w * 0.84, h * 0.30, h * 0.15);
  c.setColor(lighten(face, 0.45), 0.75);
  cairo_fill(cr);
  c.roundedRect(x, y, w, h, r);
  strokeInk(c, kInk);
}

void captionButton(Canvas& c, Rgb face, const std::string& caption, double textSize) {
  // For a canvas 86 high, h is 76: the face ends at row 79 and its shadow at 83.8, inside the
  // picture.
  const double w = c.width() - 8.0, h = c.height() - 10.0;
  buttonFace(c, 4, 3, w, h, face);
  const double size = textSize > 0 ? textSize : h * 0.46;
  double tw = 0, th = 0;
  c.measureText(caption, size, tw, th);
  c.outlinedText(caption, c.width() / 2.0, 3 + (h * 0.86 - th) / 2.0, size, palette::WHITE, palette::INK, 3.5,
                 Align::Center);
}

void coin(Canvas& c, double cx, double cy, double r) {
  cairo_t* cr = c.cr();
  c.circle(cx, cy + r * 0.12, r);
  c.setColor(palette::GOLD_DARK);
  cairo_fill(cr);
  c.circle(cx, cy, r);
  // The floor keeps small coins outlined: r = 12 would give 1.44 and gets 2.
  fillInk(c, palette::GOLD, std::max(2.0, r * 0.12));
  c.circle(cx, cy, r * 0.72);
  c.setColor(palette::GOLD_DARK);
  cairo_set_line_width(cr, std::max(1.5, r * 0.08));
  cairo_stroke(cr);
  double tw = 0, th = 0;
  c.measureText("円", r * 1.0, tw, th);
  c.text("円", cx, cy - th / 2, r * 1.0, palette::GOLD_DARK, Align::Center);
}

void starPath(Canvas& c, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_t* cr = c.cr();
  // Without a current point the first cairo_line_to acts as a move, so nothing links the star to
  // an earlier path.
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Starts at the top, as y grows downwards, and steps 36 degrees for five points, alternating
    // tip and notch.
    const double a = rotation - M_PI / 2 + i * M_PI / points;
    const double rr = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void burstPath(Canvas& c, double cx, double cy, double outer, double inner, int points, double jitter) {
  cairo_t* cr = c.cr();
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = -M_PI / 2 + i * M_PI / points;
    // a fixed wobble so the burst looks hand-drawn but bakes identically every time
    const double wobble = 1.0 + jitter * std::sin(i * 2.399 + 0.7);
    const double rr = ((i % 2 == 0) ? outer : inner) * wobble;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void gradientFill(Canvas& c, double y0, Rgb top, double y1, Rgb bottom, double alpha) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, g);
  // The path survives: callers must stroke it or call cairo_new_path before drawing something
  // else.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

void inkShade(Canvas& c, double y0, double alpha0, double y1, double alpha1) {
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, y0, c.width(), y1 - y0);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, palette::INK.r, palette::INK.g, palette::INK.b, alpha0);
  cairo_pattern_add_color_stop_rgba(g, 1, palette::INK.r, palette::INK.g, palette::INK.b, alpha1);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace bake::ui
