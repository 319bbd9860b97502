// Drawing surface of the baker: a cairo image surface with the game's palette and a few shared
// shapes and text helpers, turned into an engine Image when done. Every picture of the game is
// drawn through this, so the style stays one.
#pragma once

#include "engine/render/Image.h"

#include <cairo.h>

#include <string>

namespace bake {

struct Rgb {
  double r, g, b;
};

// The fixed palette: warm paper, deep ink, money gold, loan-shark red, office green, night blue.
namespace palette {
inline constexpr Rgb INK{0.17, 0.14, 0.13};       // outlines and text
inline constexpr Rgb PAPER{0.98, 0.95, 0.88};     // window fill
inline constexpr Rgb CREAM{0.99, 0.90, 0.70};
inline constexpr Rgb GOLD{0.98, 0.76, 0.18};
inline constexpr Rgb GOLD_DARK{0.80, 0.55, 0.10};
inline constexpr Rgb RED{0.85, 0.20, 0.18};
inline constexpr Rgb RED_DARK{0.60, 0.10, 0.10};
inline constexpr Rgb GREEN{0.30, 0.66, 0.38};
inline constexpr Rgb GREEN_DARK{0.16, 0.42, 0.24};
inline constexpr Rgb BLUE{0.24, 0.42, 0.70};
inline constexpr Rgb NIGHT{0.14, 0.17, 0.30};
inline constexpr Rgb GRAY{0.62, 0.62, 0.64};
inline constexpr Rgb GRAY_DARK{0.38, 0.38, 0.42};
inline constexpr Rgb WHITE{1.0, 1.0, 1.0};
inline constexpr Rgb SKIN{0.99, 0.84, 0.70};
inline constexpr Rgb WOOD{0.62, 0.42, 0.25};
}  // namespace palette

enum class Align { Left, Center, Right };

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void setColor(Rgb c, double alpha = 1.0);
  // Fills the whole surface.
  void fill(Rgb c, double alpha = 1.0);
  void roundedRect(double x, double y, double w, double h, double radius);
  // A rounded panel with an ink outline and a soft drop shadow below it.
  void panel(double x, double y, double w, double h, double radius, Rgb fillColor, double outline = 4.0);
  void circle(double cx, double cy, double r);
  // Text drawn with pango in the game's CJK font. (x, y) is the top of the text box, aligned as
  // asked within `boxWidth` (0: no box, the text starts / centres / ends at x).
  void text(const std::string& utf8, double x, double y, double sizePx, Rgb color, Align align = Align::Left,
            double boxWidth = 0, bool bold = true);
  // The same with an outline of `outline` pixels in `outlineColor` under the fill.
  void outlinedText(const std::string& utf8, double x, double y, double sizePx, Rgb color, Rgb outlineColor,
                    double outline, Align align = Align::Left, double boxWidth = 0);
  // Width and height in pixels of the text as `text` would draw it.
  void measureText(const std::string& utf8, double sizePx, double& w, double& h, bool bold = true) const;

  // Draws a straight-alpha picture with its top-left at (x, y), scaled (bilinear) by `scale`.
  void drawImage(const engine::Image& image, double x, double y, double scale = 1.0);

  // The picture drawn so far: straight-alpha RGBA.
  engine::Image toImage() const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace bake
