// Checks a screenshot the gallery wrote: a PNG of the design size with enough distinct colours
// that something was really drawn (a blank or single-colour frame fails), and, where asked, how
// many pixels near a colour lie in a rectangle of the design area.
#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace gallery {

struct ScreenshotCheck {
  static constexpr int kMinColours = 200;
  // Pixels within this distance of the colour on every channel count.
  static constexpr int kTolerance = 48;

  // A rectangle in design points (origin bottom-left) that must hold from `minimum` to `maximum`
  // pixels near `colour`.
  struct ColourCount {
    engine::Rect area;
    engine::Color3B colour;
    long minimum = 0;
    long maximum = -1;  // no bound
  };
  // "X,Y,W,H,RRGGBB,MIN[,MAX]"; nothing when malformed.
  static std::optional<ColourCount> parseColourCount(const std::string& text);

  // Zero when the picture passes; otherwise a message on stderr and a non-zero code.
  static int run(const std::string& path, const std::vector<ColourCount>& counts = {}, int width = 640,
                 int height = 1136);
};

}  // namespace gallery
