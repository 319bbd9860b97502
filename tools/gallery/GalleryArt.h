// Pictures the gallery draws for itself at start-up, so it needs no baked resources: a coin, a
// round button, a panel for nine-slice stretching, a digit strip for character-map labels, a
// patterned background for the ripple and a soft dot for the touch test.
#pragma once

#include "engine/render/Image.h"

namespace gallery {

struct GalleryArt {
  static engine::Image coin(int size);
  // A rounded panel with a 2-pixel border; corners fit inside `corner` pixels from each edge.
  static engine::Image panel(int width, int height, int corner, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  static engine::Image roundButton(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  // Digits 0-9 side by side, each glyphW x glyphH, seven-segment style.
  static engine::Image digitStrip(int glyphW, int glyphH);
  // Diagonal stripes and rings, busy enough that a ripple shows.
  static engine::Image pattern(int width, int height);
  static engine::Image dot(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b);
};

}  // namespace gallery
