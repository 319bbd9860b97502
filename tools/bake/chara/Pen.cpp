// Shaded, outlined shapes for the character art.
#include "tools/bake/chara/Pen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bake::chara {

namespace {
// A new path through the points, in order.
void tracePolyline(cairo_t* cr, std::initializer_list<Pt> points) {
  cairo_new_path(cr);
  bool first = true;
  for (const Pt& p : points) {
    if (first) cairo_move_to(cr, p.first, p.second);
    else cairo_line_to(cr, p.first, p.second);
    first = false;
  }
}
}  // namespace

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Green is cut more than red and blue, and blue gets a small lift, so shadows lean towards violet:
// white (1, 1, 1) becomes (0.80, 0.74, 0.83), and pure black still gains 0.03 of blue.
Rgb shadeOf(Rgb c) { return {c.r * 0.80, c.g * 0.74, c.b * 0.80 + 0.03}; }

Rgb lighter(Rgb c, double t) { return mix(c, palette::WHITE, t); }

// Traces a unit circle under a scaled matrix. The matrix is restored before anyone strokes the
// path, so the outline keeps an even width instead of being stretched with the radii.
Path ellipse(double cx, double cy, double rx, double ry) {
  return [=](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero radius would make the matrix singular and put the cairo context into an error state,
    // which stops all later drawing; hence the small minimum.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
  };
}

Path rect(double x, double y, double w, double h, double radius) {
  return [=](cairo_t* cr) {
    // The corner radius may not exceed half the shorter side, or the arcs would overlap: w 10, h 4
    // and radius 5 give r = 2.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    if (r <= 0) {
      cairo_rectangle(cr, x, y, w, h);
      return;
    }
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
  };
}

Path blob(std::initializer_list<Pt> points) {
  // The returned lambda outlives the initializer list's backing array, so the points are copied.
  std::vector<Pt> p(points);
  return [p](cairo_t* cr) {
    const std::size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (std::size_t i = 0; i < n; ++i) {
      const Pt& p0 = p[(i + n - 1) % n];
      const Pt& p1 = p[i];
      const Pt& p2 = p[(i + 1) % n];
      const Pt& p3 = p[(i + 2) % n];
      // Closed Catmull-Rom spline written as cubics: the curve passes through each point, with a
      // tangent parallel to the line between its neighbours. With p0 (0,0), p1 (6,0) and p2
      // (12,6), the first handle is (8,1).
      cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                     p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                     p2.second);
    }
    cairo_close_path(cr);
  };
}

Path poly(std::initializer_list<Pt> points) {
  std::vector<Pt> p(points);
  return [p](cairo_t* cr) {
    if (p.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].first, p[i].second);
    cairo_close_path(cr);
  };
}

// Length of one device pixel in current user units, measured along the x axis; at scale 4 it is
// 0.25. Multiplying by it keeps line widths constant in pixels however the figure is scaled.
double Pen::px() const {
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr_, &dx, &dy);
  const double scale = std::hypot(dx, dy);
  return scale > 0 ? 1.0 / scale : 1.0;
}

void Pen::part(const Path& shape, Rgb fillColor, double outlinePx, bool shaded) const {
  Saved s(cr_);
  cairo_new_path(cr_);
  shape(cr_);
  canvas_.setColor(fillColor);
  cairo_fill(cr_);
  if (shaded) {
    // the lit part is the shape shifted up-left; what it leaves uncovered is the shade
    Saved inner(cr_);
    cairo_new_path(cr_);
    shape(cr_);
    cairo_clip(cr_);
    cairo_new_path(cr_);
    {
      Saved shifted(cr_);
      cairo_translate(cr_, -shadeShift, -shadeShift * 0.8);
      shape(cr_);
    }
    // The path now holds the shifted shape plus a huge rectangle. Under even-odd, points inside
    // both count twice and stay unpainted, while points only in the rectangle are painted; the
    // clip limits that to the original shape.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    {
      Saved plain(cr_);
      // The rectangle is laid out in device pixels, so its reach does not depend on the figure's
      // scale or position.
      cairo_identity_matrix(cr_);
      cairo_rectangle(cr_, -4096, -4096, 8192, 8192);
    }
    canvas_.setColor(shadeOf(fillColor), 0.85);
    cairo_fill(cr_);
  }
  // Drawn last and outside the clip's scope, so the shade cannot cover the line and its outer half
  // is not cut off.
  if (outlinePx > 0) {
    cairo_new_path(cr_);
    shape(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr_, outlinePx * px());
    canvas_.setColor(palette::INK);
    cairo_stroke(cr_);
  }
}

void Pen::fill(const Path& shape, Rgb fillColor, double alpha) const {
  Saved s(cr_);
  cairo_new_path(cr_);
  shape(cr_);
  canvas_.setColor(fillColor, alpha);
  cairo_fill(cr_);
}

void Pen::stroke(const Path& shape, double widthPx, Rgb color, double alpha) const {
  Saved s(cr_);
  cairo_new_path(cr_);
  shape(cr_);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr_, widthPx * px());
  canvas_.setColor(color, alpha);
  cairo_stroke(cr_);
}

void Pen::line(std::initializer_list<Pt> points, double widthPx, Rgb color) const {
  if (points.size() < 2) return;
  Saved s(cr_);
  tracePolyline(cr_, points);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr_, widthPx * px());
  canvas_.setColor(color);
  cairo_stroke(cr_);
}

void Pen::curve(Pt a, Pt c, Pt b, double widthPx, Rgb color) const {
  Saved s(cr_);
  cairo_new_path(cr_);
  cairo_move_to(cr_, a.first, a.second);
  // quadratic through c, as a cubic
  cairo_curve_to(cr_, a.first + 2.0 / 3 * (c.first - a.first), a.second + 2.0 / 3 * (c.second - a.second),
                 b.first + 2.0 / 3 * (c.first - b.first), b.second + 2.0 / 3 * (c.second - b.second), b.first,
                 b.second);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr_, widthPx * px());
  canvas_.setColor(color);
  cairo_stroke(cr_);
}

void Pen::tube(Pt a, Pt b, double width, Rgb color, double outlinePx) const { tube({a, b}, width, color, outlinePx); }

void Pen::tube(std::initializer_list<Pt> points, double width, Rgb color, double outlinePx) const {
  if (points.size() < 2) return;
  Saved s(cr_);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  tracePolyline(cr_, points);
  // The width is in user units but the outline in pixels, added on both sides: width 10 with a 2
  // px outline at scale 4 strokes 11 units of ink.
  cairo_set_line_width(cr_, width + 2 * outlinePx * px());
  canvas_.setColor(palette::INK);
  cairo_stroke(cr_);
  // Stroking consumed the path, so it is traced again for the narrower colour stroke, which leaves
  // only the ink rim visible.
  tracePolyline(cr_, points);
  cairo_set_line_width(cr_, width);
  canvas_.setColor(color);
  cairo_stroke(cr_);
}

}  // namespace bake::chara
