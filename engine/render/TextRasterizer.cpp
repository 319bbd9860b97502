// Text pictures with SDL_ttf: fonts cached by file, size and outline; the outline drawn first in
// its colour and the fill laid over it, both composited with straight alpha.
#include "engine/render/TextRasterizer.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace engine {

namespace {

// Stands in for font files that cannot be found. It is not looked up itself: if it cannot be
// opened either, fontFor returns null and no text is drawn.
const char* const kSystemCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The mutex covers the open fonts as well as the maps: drawing changes settings on a shared
// TTF_Font, so callers keep the lock until they are done with the font.
struct FontCache {
  std::mutex mutex;
  bool ready = false;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;  // (path, size, outline)
  // The fallback is remembered too, so a missing file is searched for and logged once per name,
  // and is not noticed if it turns up later.
  std::map<std::string, std::string> resolved;                    // font file -> path to open
  std::set<std::string> reported;                                 // files already logged
};

FontCache& cache() {
  static FontCache* c = new FontCache;  // never destroyed: fonts stay open until exit
  return *c;
}

bool isTtc(const std::string& path) {
  // For a shorter path size() - 4 would wrap round and substr would throw.
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".ttc";
}

// Caller holds the cache lock.
TTF_Font* fontFor(FontCache& c, const TextStyle& style, int outline) {
  // Set only on success, so a failed start is tried again by the next call.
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
    std::string path = files.fullPathForFilename(style.fontFile);
    if (!files.isFileExist(path)) {
      log("font %s not found, using the system font %s", style.fontFile.c_str(), kSystemCjkFont);
      path = kSystemCjkFont;
    }
    where = c.resolved.emplace(style.fontFile, path).first;
  }
  const std::string& path = where->second;
  // Sizes are whole and at least 1: 23.6 and 24.2 share the font of size 24, and 0.3 gives 1.
  const int size = std::max(1, static_cast<int>(std::lround(style.fontSize)));
  // The outline is a setting of the open font, so each width needs a font of its own; sharing one
  // would outline the fill as well.
  const auto key = std::make_tuple(path, size, outline);
  if (auto it = c.fonts.find(key); it != c.fonts.end()) return it->second;

  TTF_Font* font = isTtc(path) ? TTF_OpenFontIndex(path.c_str(), size, 0) : TTF_OpenFont(path.c_str(), size);
  if (!font) {
    // A failed open is not cached: each call tries again, but the path is logged once.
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

Image renderLayer(TTF_Font* font, const std::string& text, Color4B color, TextAlign align, int wrapLength) {
  // The font is shared and keeps the alignment of the last text drawn with it, so this is set
  // before every drawing.
  TTF_SetFontWrappedAlign(font, wrappedAlign(align));
  const SDL_Color c{color.r, color.g, color.b, color.a};
  // A negative length would become a huge unsigned one; 0 breaks at newlines only.
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, static_cast<Uint32>(std::max(wrapLength, 0)));
  if (!drawn) {
    log("text: cannot draw \"%s\": %s", text.c_str(), TTF_GetError());
    return {};
  }
  // RGBA32 means the bytes r, g, b, a in memory order on any machine, so rows can be copied as
  // they are.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return {};
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Row by row, because the surface's pitch may be larger than width * 4.
    std::memcpy(image.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

// Lays `src` over `dst` at (ox, oy), straight alpha on both sides.
void compositeOver(Image& dst, const Image& src, int ox, int oy) {
  for (int y = 0; y < src.height; ++y) {
    const int dy = y + oy;
    if (dy < 0 || dy >= dst.height) continue;
    for (int x = 0; x < src.width; ++x) {
      const int dx = x + ox;
      if (dx < 0 || dx >= dst.width) continue;
      const std::uint8_t* s = src.pixel(x, y);
      // Besides saving work, this keeps oa above zero for the division below.
      if (s[3] == 0) continue;
      std::uint8_t* d = dst.pixel(dx, dy);
      const float sa = s[3] / 255.0f;
      const float da = d[3] / 255.0f;
      // White at alpha 128 over black at alpha 128: oa is about 0.752, so the colour becomes 170
      // and the alpha 192.
      const float oa = sa + da * (1 - sa);
      for (int ch = 0; ch < 3; ++ch) {
        const float v = (s[ch] * sa + d[ch] * da * (1 - sa)) / oa;
        d[ch] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      }
      d[3] = static_cast<std::uint8_t>(std::clamp(std::lround(oa * 255), 0L, 255L));
    }
  }
}

}  // namespace

Image TextRasterizer::render(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty()) return {};
  auto& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  TTF_Font* fill = fontFor(c, style, 0);
  if (!fill) return {};
  const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth)) : 0;
  Image fillLayer = renderLayer(fill, utf8, style.color, style.align, wrap);
  if (style.outlineWidth <= 0 || fillLayer.empty()) return fillLayer;

  const int ow = style.outlineWidth;
  // From here on a failure costs only the outline: the finished fill is returned alone.
  TTF_Font* outlined = fontFor(c, style, ow);
  if (!outlined) return fillLayer;
  // Outlined glyphs are 2 * ow wider; widening the wrap by as much keeps the same line breaks.
  Image outlineLayer = renderLayer(outlined, utf8, style.outlineColor, style.align, wrap > 0 ? wrap + 2 * ow : 0);
  if (outlineLayer.empty()) return fillLayer;

  Image out(std::max(outlineLayer.width, fillLayer.width + 2 * ow), std::max(outlineLayer.height, fillLayer.height + 2 * ow));
  compositeOver(out, outlineLayer, 0, 0);
  // The outline reaches ow pixels beyond the letters on each side, so the fill moves in by that
  // much: with ow 2, a 100-pixel fill covers columns 2 to 101 of at least 104.
  compositeOver(out, fillLayer, ow, ow);
  return out;
}

float TextRasterizer::lineHeight(const TextStyle& style) {
  auto& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  TTF_Font* font = fontFor(c, style, 0);
  // Without a font the height is estimated: size 24 gives 28.8, rounded to 29.
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : std::round(style.fontSize * 1.2f);
}

}  // namespace engine
