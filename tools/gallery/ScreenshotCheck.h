// Checks a screenshot the gallery wrote: a PNG of the design size with enough distinct colours
// that something was really drawn (a blank or single-colour frame fails).
#pragma once

#include <string>

namespace gallery {

struct ScreenshotCheck {
  static constexpr int kMinColours = 200;
  // Zero when the picture passes; otherwise a message on stderr and a non-zero code.
  static int run(const std::string& path, int width = 640, int height = 1136);
};

}  // namespace gallery
