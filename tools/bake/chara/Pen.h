// Drawing pen of the character art: filled shapes with the one soft shade and the ink outline of
// the game's style, measured in output pixels whatever the canvas transform, so a figure drawn
// small or large keeps ~3 px outlines.
#pragma once

#include "tools/bake/Canvas.h"

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace bake::chara {

using Path = std::function<void(cairo_t*)>;
using Pt = std::pair<double, double>;

Rgb mix(Rgb a, Rgb b, double t);
// The soft shade of a flat colour: darker and a touch cooler.
Rgb shadeOf(Rgb c);
Rgb lighter(Rgb c, double t = 0.35);

// Path builders (they add to the current path; callers start a new one).
Path ellipse(double cx, double cy, double rx, double ry);
Path rect(double x, double y, double w, double h, double radius = 0);
// A closed smooth outline through the points (Catmull-Rom turned into Bezier curves).
Path blob(std::initializer_list<Pt> points);
// A closed polygon with straight sides.
Path poly(std::initializer_list<Pt> points);

class Pen {
 public:
  explicit Pen(Canvas& canvas) : canvas_(canvas), cr_(canvas.cr()) {}

  Canvas& canvas() const { return canvas_; }
  cairo_t* cr() const { return cr_; }
  // User units per output pixel at the current transform.
  double px() const;

  // Fill, soft shade towards the lower right, ink outline.
  void part(const Path& shape, Rgb fill, double outlinePx = 3.0, bool shaded = true) const;
  void fill(const Path& shape, Rgb fill, double alpha = 1.0) const;
  void stroke(const Path& shape, double widthPx = 3.0, Rgb color = palette::INK, double alpha = 1.0) const;
  // An open stroke through points with round caps (lines of the face, creases).
  void line(std::initializer_list<Pt> points, double widthPx = 3.0, Rgb color = palette::INK) const;
  // A smooth open curve a -> b bent through control point c.
  void curve(Pt a, Pt c, Pt b, double widthPx = 3.0, Rgb color = palette::INK) const;
  // A limb: a thick round-capped tube from a to b, ink-outlined.
  void tube(Pt a, Pt b, double width, Rgb color, double outlinePx = 3.0) const;
  void tube(std::initializer_list<Pt> points, double width, Rgb color, double outlinePx = 3.0) const;

  // Shade offset in user units (how far the lit copy of a shape is shifted up-left).
  double shadeShift = 7.0;

 private:
  Canvas& canvas_;
  cairo_t* cr_;
};

// Saves the cairo state for a scope.
class Saved {
 public:
  explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~Saved() { cairo_restore(cr_); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;

 private:
  cairo_t* cr_;
};

}  // namespace bake::chara
