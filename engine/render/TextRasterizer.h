// Turns text into a picture with SDL_ttf: a font file and size, a colour, an optional outline,
// left/centre/right alignment, explicit line breaks and wrapping at a width. Wrapped text breaks
// by the rules of Chinese typesetting (engine::LineBreaker), and the outline breaks at exactly
// the same places as the letters.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  // The font file of text that names none: the application's (AppIdentity::defaultFont), given
  // before the launch. Until one is given it is empty, which draws with the system's CJK font
  // as a missing font file does.
  static void setDefaultFontFile(std::string fontFile) { defaultFont() = std::move(fontFile); }
  static const std::string& defaultFontFile() { return defaultFont(); }

  std::string fontFile = defaultFontFile();  // resolved through the search paths
  float fontSize = 24;
  Color4B color{255, 255, 255, 255};
  Color4B outlineColor{0, 0, 0, 255};
  int outlineWidth = 0;  // 0: no outline
  TextAlign align = TextAlign::Left;
  float wrapWidth = 0;  // 0: break only at "\n"; otherwise also where a line would grow wider
  bool operator==(const TextStyle&) const = default;

 private:
  static std::string& defaultFont() {
    static std::string file;
    return file;
  }
};

class TextRasterizer {
 public:
  // The text drawn as a picture (one point a pixel). A font file that cannot be found falls back
  // to the system's CJK font, with one log line. An empty text gives a 0 x 0 picture.
  static Image render(const std::string& utf8, const TextStyle& style);
  // The lines the text is drawn in, without the spaces it was wrapped at.
  static std::vector<std::string> lines(const std::string& utf8, const TextStyle& style);
  // Line height of a font at a size, in points.
  static float lineHeight(const TextStyle& style);
};

}  // namespace engine
