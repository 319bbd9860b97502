// Text pictures in the browser build: FreeType, laid out as on the desktop.
#include "engine/platform/web/FreeTypeText.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

Image TextRasterizer::render(const std::string& utf8, const TextStyle& style) { return FreeTypeText::render(utf8, style); }

std::vector<std::string> TextRasterizer::lines(const std::string& utf8, const TextStyle& style) {
  return FreeTypeText::lines(utf8, style);
}

float TextRasterizer::lineHeight(const TextStyle& style) { return FreeTypeText::lineHeight(style); }

}  // namespace engine
