// Text pictures with SDL_ttf: fonts cached by file, size and outline; the outline drawn first in
// its colour and the fill laid over it, both composited with straight alpha. Text without a wrap
// width is laid out by SDL_ttf itself; wrapped text is broken here and drawn a line at a time.
#include "engine/render/TextRasterizer.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/LineBreaker.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine {

namespace {

const char* const kSystemCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FontCache {
  std::mutex mutex;
  bool ready = false;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;  // (path, size, outline)
  std::map<std::string, std::string> resolved;                    // font file -> path to open
  std::set<std::string> reported;                                 // files already logged
};

FontCache& cache() {
  static FontCache* c = new FontCache;  // never destroyed: fonts stay open until exit
  return *c;
}

bool isTtc(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".ttc";
}

// Caller holds the cache lock.
TTF_Font* fontFor(FontCache& c, const TextStyle& style, int outline) {
  if (!c.ready) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      log("text: cannot start the font library: %s", TTF_GetError());
      return nullptr;
    }
    c.ready = true;
  }
  auto where = c.resolved.find(style.fontFile);
  if (where == c.resolved.end()) {
    auto& files = FileUtils::getInstance();
    std::string path = files.fullPathForFont(style.fontFile);
    if (!files.isFileExist(path)) {
      log("font %s not found, using the system font %s", style.fontFile.c_str(), kSystemCjkFont);
      path = kSystemCjkFont;
    } else {
      log("text: %s drawn from %s", style.fontFile.c_str(), path.c_str());
    }
    where = c.resolved.emplace(style.fontFile, path).first;
  }
  const std::string& path = where->second;
  const int size = std::max(1, static_cast<int>(std::lround(style.fontSize)));
  const auto key = std::make_tuple(path, size, outline);
  if (auto it = c.fonts.find(key); it != c.fonts.end()) return it->second;

  TTF_Font* font = isTtc(path) ? TTF_OpenFontIndex(path.c_str(), size, 0) : TTF_OpenFont(path.c_str(), size);
  if (!font) {
    if (c.reported.insert(path).second) log("cannot open font %s: %s", path.c_str(), TTF_GetError());
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(font, outline);
  c.fonts.emplace(key, font);
  return font;
}

int wrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left: break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// The surface as an RGBA picture; frees the surface.
Image imageFrom(SDL_Surface* drawn) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return {};
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

// Text that breaks only at "\n", laid out by SDL_ttf.
Image renderLayer(TTF_Font* font, const std::string& text, Color4B color, TextAlign align) {
  TTF_SetFontWrappedAlign(font, wrappedAlign(align));
  const SDL_Color c{color.r, color.g, color.b, color.a};
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, 0);
  if (!drawn) {
    log("text: cannot draw \"%s\": %s", text.c_str(), TTF_GetError());
    return {};
  }
  return imageFrom(drawn);
}

// Width of a piece of text as the font draws it, in pixels.
int textWidth(TTF_Font* font, std::string_view piece) {
  const std::string text(piece);
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

std::vector<LineBreaker::Line> wrappedLines(TTF_Font* font, const std::string& text, int wrap) {
  return LineBreaker::breakLines(text, wrap, [font](std::string_view piece) { return textWidth(font, piece); });
}

// Lines already broken, one under the other, laid out as SDL_ttf lays out wrapped text: a
// picture `wrap` wide once there are several lines (as wide as the text when there is one), each
// line aligned in it, a line skip apart.
Image renderLines(TTF_Font* font, const std::string& text, const std::vector<LineBreaker::Line>& lines, Color4B color,
                  TextAlign align, int wrap) {
  const SDL_Color c{color.r, color.g, color.b, color.a};
  std::vector<Image> pictures;
  pictures.reserve(lines.size());
  int widest = 0;
  for (const auto& line : lines) {
    if (line.end == line.begin) {
      pictures.emplace_back();
      continue;
    }
    const std::string piece = text.substr(line.begin, line.end - line.begin);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, piece.c_str(), c);
    if (!drawn) log("text: cannot draw \"%s\": %s", piece.c_str(), TTF_GetError());
    pictures.push_back(drawn ? imageFrom(drawn) : Image());
    widest = std::max(widest, pictures.back().width);
  }
  const int width = lines.size() > 1 ? std::max(wrap, widest) : widest;
  if (width <= 0) return {};
  // Room below the last line for the deepest line's picture: a descender can reach below the
  // font's height.
  int tallest = TTF_FontHeight(font);
  for (const Image& line : pictures) tallest = std::max(tallest, line.height);
  const int skip = TTF_FontLineSkip(font);
  Image out(width, skip * static_cast<int>(lines.size() - 1) + tallest);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Image& line = pictures[i];
    int x = 0;  // an odd spare point goes to the left margin, as SDL_ttf centres
    if (align == TextAlign::Center) x = (width - line.width + 1) / 2;
    if (align == TextAlign::Right) x = width - line.width;
    out.drawOver(line, x, skip * static_cast<int>(i));
  }
  return out;
}

}  // namespace

Image TextRasterizer::render(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty()) return {};
  auto& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  TTF_Font* fill = fontFor(c, style, 0);
  if (!fill) return {};
  const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth)) : 0;
  // Wrapped text is broken once, by the fill's widths, and both layers draw those same lines.
  std::vector<LineBreaker::Line> lines;
  if (wrap > 0) lines = wrappedLines(fill, utf8, wrap);
  auto layer = [&](TTF_Font* font, Color4B color, int width) {
    return wrap > 0 ? renderLines(font, utf8, lines, color, style.align, width) : renderLayer(font, utf8, color, style.align);
  };
  Image fillLayer = layer(fill, style.color, wrap);
  if (style.outlineWidth <= 0 || fillLayer.empty()) return fillLayer;

  const int ow = style.outlineWidth;
  TTF_Font* outlined = fontFor(c, style, ow);
  if (!outlined) return fillLayer;
  // Outlined glyphs are 2 * ow wider, so the outline's picture is too.
  Image outlineLayer = layer(outlined, style.outlineColor, wrap + 2 * ow);
  if (outlineLayer.empty()) return fillLayer;

  Image out(std::max(outlineLayer.width, fillLayer.width + 2 * ow), std::max(outlineLayer.height, fillLayer.height + 2 * ow));
  out.drawOver(outlineLayer, 0, 0);
  out.drawOver(fillLayer, ow, ow);
  return out;
}

std::vector<std::string> TextRasterizer::lines(const std::string& utf8, const TextStyle& style) {
  std::vector<LineBreaker::Line> ranges;
  const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth)) : 0;
  if (wrap > 0) {
    auto& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (TTF_Font* fill = fontFor(c, style, 0)) ranges = wrappedLines(fill, utf8, wrap);
  }
  if (ranges.empty()) ranges = LineBreaker::breakLines(utf8, 0, {});
  std::vector<std::string> out;
  out.reserve(ranges.size());
  for (const auto& r : ranges) out.push_back(utf8.substr(r.begin, r.end - r.begin));
  return out;
}

float TextRasterizer::lineHeight(const TextStyle& style) {
  auto& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  TTF_Font* font = fontFor(c, style, 0);
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : std::round(style.fontSize * 1.2f);
}

}  // namespace engine
