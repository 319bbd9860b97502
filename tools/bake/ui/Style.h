// Shared shapes of the UI art: colour mixing, ink strokes, buttons with captions, coins, stars,
// and the grey look of disabled variants. Every UI picture is built from these so the style stays
// one: flat colour, deep ink outlines, a lighter top lip and a soft shadow.
#pragma once

#include "tools/bake/Canvas.h"

#include <string>

namespace bake::ui {

inline constexpr double kInk = 4.0;  // outline width of most shapes

Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) { return mix(c, palette::WHITE, t); }
inline Rgb darken(Rgb c, double t) { return mix(c, Rgb{0, 0, 0}, t); }
// The colour as a disabled button shows it: desaturated and faded.
Rgb greyOut(Rgb c);

// Fills the current path and strokes it in ink; the path is consumed.
void fillInk(Canvas& c, Rgb fill, double width = kInk, double alpha = 1.0);
void strokeInk(Canvas& c, double width = kInk);

// A glossy rounded button face filling (x, y, w, h): soft shadow, darker lower lip, lighter top
// highlight, ink outline.
void buttonFace(Canvas& c, double x, double y, double w, double h, Rgb face, double radius = -1);
// A whole button picture: the face and its caption in outlined white text.
void captionButton(Canvas& c, Rgb face, const std::string& caption, double textSize = 0);

// A gold coin with the yen mark.
void coin(Canvas& c, double cx, double cy, double r);
// A star with `points` tips.
void starPath(Canvas& c, double cx, double cy, double outer, double inner, int points = 5, double rotation = 0);
// A jagged burst outline (hit marks, banners).
void burstPath(Canvas& c, double cx, double cy, double outer, double inner, int points, double jitter = 0);
// A vertical gradient fill of the current path, top colour to bottom colour; the path is kept.
void gradientFill(Canvas& c, double y0, Rgb top, double y1, Rgb bottom, double alpha = 1.0);
// A shadow across the whole width from row y0 to row y1: ink of opacity alpha0 at y0 fading to
// alpha1 at y1.
void inkShade(Canvas& c, double y0, double alpha0, double y1, double alpha1);

}  // namespace bake::ui
