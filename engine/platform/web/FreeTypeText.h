// Text pictures straight from FreeType, laid out as the desktop's SDL_ttf lays them out (the same
// metrics, positions and blending), for the browser build where SDL_ttf is not at hand. Same
// styles, same wrapping (engine::LineBreaker) and the same picture sizes as TextRasterizer.
#pragma once

#include "engine/render/TextRasterizer.h"

#include <string>
#include <vector>

namespace engine {

class FreeTypeText {
 public:
  // As TextRasterizer::render, lines and lineHeight. A font file that cannot be found or read
  // gives an empty picture and one log line.
  static Image render(const std::string& utf8, const TextStyle& style);
  static std::vector<std::string> lines(const std::string& utf8, const TextStyle& style);
  static float lineHeight(const TextStyle& style);
};

}  // namespace engine
