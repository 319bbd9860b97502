// FreeType faces cached by file, size and outline; glyphs rendered (and stroked for outlines) as
// SDL_ttf renders them with normal hinting: pen positions advance by the hinted advance, each
// glyph's coverage is or-ed into the alpha of a picture filled with the colour, the picture as
// wide as the glyphs reach and as tall as the font.
#include "engine/platform/web/FreeTypeText.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/LineBreaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <tuple>

namespace engine {

namespace {

int ceil26(FT_Long v) { return static_cast<int>(((v + 63) & -64) / 64); }
int floor26(FT_Long v) { return static_cast<int>((v & -64) / 64); }

// One glyph as drawn: coverage rows and where they sit against the pen.
struct Glyph {
  int left = 0, top = 0, width = 0, rows = 0;
  FT_Pos advance = 0;  // 26.6
  std::vector<std::uint8_t> coverage;
};

struct Face {
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  int outline = 0;
  int ascent = 0, descent = 0, height = 0, lineSkip = 0;
  std::map<FT_UInt, Glyph> glyphs;
};

struct Library {
  std::mutex mutex;
  FT_Library ft = nullptr;
  bool failed = false;
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<Face>> faces;  // (path, size, outline)
  std::map<std::string, std::string> fontData;                               // path -> bytes
  std::set<std::string> reported;
};

Library& library() {
  static Library* l = new Library;  // never destroyed: faces stay open until exit
  return *l;
}

// Caller holds the lock.
Face* faceFor(Library& lib, const TextStyle& style, int outline) {
  if (!lib.ft && !lib.failed) {
    if (FT_Init_FreeType(&lib.ft) != 0) {
      log("text: cannot start FreeType");
      lib.failed = true;
    }
  }
  if (!lib.ft) return nullptr;
  auto& files = FileUtils::getInstance();
  const std::string path = files.fullPathForFont(style.fontFile);
  const int size = std::max(1, static_cast<int>(std::lround(style.fontSize)));
  const auto key = std::make_tuple(path, size, outline);
  if (auto it = lib.faces.find(key); it != lib.faces.end()) return it->second.get();

  auto data = lib.fontData.find(path);
  if (data == lib.fontData.end()) {
    auto bytes = files.getContents(path);
    if (!bytes) {
      if (lib.reported.insert(path).second) log("text: font %s not found", style.fontFile.c_str());
      return nullptr;
    }
    data = lib.fontData.emplace(path, std::move(*bytes)).first;
  }
  auto face = std::make_unique<Face>();
  if (FT_New_Memory_Face(lib.ft, reinterpret_cast<const FT_Byte*>(data->second.data()),
                         static_cast<FT_Long>(data->second.size()), 0, &face->face) != 0 ||
      FT_Set_Char_Size(face->face, 0, size * 64, 0, 0) != 0) {
    if (lib.reported.insert(path).second) log("text: cannot open font %s", path.c_str());
    if (face->face) FT_Done_Face(face->face);
    return nullptr;
  }
  const FT_Fixed scale = face->face->size->metrics.y_scale;
  face->ascent = ceil26(FT_MulFix(face->face->ascender, scale));
  face->descent = ceil26(FT_MulFix(face->face->descender, scale));
  face->height = ceil26(FT_MulFix(face->face->ascender - face->face->descender, scale));
  face->lineSkip = ceil26(FT_MulFix(face->face->height, scale));
  face->outline = outline;
  if (outline > 0) {
    FT_Stroker_New(lib.ft, &face->stroker);
    FT_Stroker_Set(face->stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }
  return lib.faces.emplace(key, std::move(face)).first->second.get();
}

const Glyph& glyphFor(Face& f, FT_UInt index) {
  if (auto it = f.glyphs.find(index); it != f.glyphs.end()) return it->second;
  Glyph g;
  FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
  if (f.stroker) flags |= FT_LOAD_NO_BITMAP;
  if (FT_Load_Glyph(f.face, index, flags) == 0) {
    FT_GlyphSlot slot = f.face->glyph;
    g.advance = slot->advance.x;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) == 0) {
      if (f.stroker && glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Glyph_Stroke(&glyph, f.stroker, 1);
      if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
        g.left = bitmap->left;
        g.top = bitmap->top;
        g.width = static_cast<int>(bitmap->bitmap.width);
        g.rows = static_cast<int>(bitmap->bitmap.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
          const unsigned char* row = bitmap->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap->bitmap.pitch;
          std::copy(row, row + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
        }
      }
      FT_Done_Glyph(glyph);
    }
  }
  return f.glyphs.emplace(index, std::move(g)).first->second;
}

// Decodes one UTF-8 character; malformed bytes come out as U+FFFD, one byte at a time.
char32_t nextChar(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return extra == 0 ? b : 0xFFFD;
  }
  char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((n >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (n & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

struct Placed {
  const Glyph* glyph;
  int x, y;  // top-left of its coverage, in pixels from the pen's start at the top of the line
};

struct Layout {
  std::vector<Placed> glyphs;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The line's box is measured on the glyphs as they are without an outline (a stroked glyph's
// box less the outline on every side); the picture then has room for the outline right and
// below, where SDL_ttf puts it.
Layout layOut(Face& f, std::string_view text) {
  Layout out;
  out.maxY = f.height;
  FT_Pos x = 0;
  const int ow = f.outline;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextChar(text, i);
    const Glyph& g = glyphFor(f, FT_Get_Char_Index(f.face, c));
    const int px = floor26(x) + g.left + ow;
    const int py = f.ascent - g.top + ow;
    out.glyphs.push_back(Placed{&g, px, py});
    x += g.advance;
    out.minX = std::min(out.minX, px);
    out.maxX = std::max(out.maxX, px + g.width - 2 * ow);
    out.minY = std::min(out.minY, py);
    out.maxY = std::max(out.maxY, py + g.rows - 2 * ow);
  }
  out.maxX = std::max(out.maxX, floor26(x));
  out.maxX += 2 * ow;
  out.maxY += 2 * ow;
  return out;
}

int measure(Face& f, std::string_view text) {
  const Layout l = layOut(f, text);
  return l.maxX - l.minX;
}

// One line of text in one colour: coverage or-ed into the alpha, the colour everywhere.
Image drawLine(Face& f, std::string_view text, Color4B color) {
  const Layout l = layOut(f, text);
  const int w = l.maxX - l.minX, h = l.maxY - l.minY;
  if (w <= 0 || h <= 0) return {};
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = out.pixel(x, y);
      p[0] = color.r;
      p[1] = color.g;
      p[2] = color.b;
    }
  for (const Placed& p : l.glyphs) {
    const Glyph& g = *p.glyph;
    const int ox = p.x - l.minX, oy = p.y - l.minY;
    for (int y = 0; y < g.rows; ++y) {
      const int dy = oy + y;
      if (dy < 0 || dy >= h) continue;
      for (int x = 0; x < g.width; ++x) {
        const int dx = ox + x;
        if (dx < 0 || dx >= w) continue;
        unsigned a = g.coverage[static_cast<std::size_t>(y) * g.width + x];
        if (color.a != 255) a = a * color.a / 255;
        out.pixel(dx, dy)[3] |= static_cast<std::uint8_t>(a);
      }
    }
  }
  return out;
}

// Several lines (broken by the wrap width, or at "\n" when `width` is 0), each aligned in a
// picture `width` wide (the widest line's width for a single line or no width), a line skip
// apart. Centred lines broken at a width give an odd spare point to the left margin; lines broken
// only at "\n" to the right, as SDL_ttf centres each.
Image drawLines(Face& f, std::string_view text, const std::vector<LineBreaker::Line>& lines, Color4B color,
                TextAlign align, int width) {
  std::vector<Image> pictures;
  pictures.reserve(lines.size());
  int widest = 0;
  for (const auto& line : lines) {
    pictures.push_back(line.end > line.begin ? drawLine(f, text.substr(line.begin, line.end - line.begin), color) : Image());
    widest = std::max(widest, pictures.back().width);
  }
  const int w = lines.size() > 1 ? std::max(width, widest) : widest;
  if (w <= 0) return {};
  int tallest = f.height;
  for (const Image& line : pictures) tallest = std::max(tallest, line.height);
  Image out(w, f.lineSkip * static_cast<int>(lines.size() - 1) + tallest);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Image& line = pictures[i];
    int x = 0;
    if (align == TextAlign::Center) x = (w - line.width + (width > 0 ? 1 : 0)) / 2;
    if (align == TextAlign::Right) x = w - line.width;
    out.drawOver(line, x, f.lineSkip * static_cast<int>(i));
  }
  return out;
}

std::vector<LineBreaker::Line> breakText(Face& f, const std::string& text, int wrap) {
  return LineBreaker::breakLines(text, wrap, [&f](std::string_view piece) { return measure(f, piece); });
}

}  // namespace

Image FreeTypeText::render(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty()) return {};
  auto& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Face* fill = faceFor(lib, style, 0);
  if (!fill) return {};
  const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth)) : 0;
  const std::vector<LineBreaker::Line> lines = breakText(*fill, utf8, wrap);
  Image fillLayer = drawLines(*fill, utf8, lines, style.color, style.align, wrap);
  if (style.outlineWidth <= 0 || fillLayer.empty()) return fillLayer;

  const int ow = style.outlineWidth;
  Face* outlined = faceFor(lib, style, ow);
  if (!outlined) return fillLayer;
  Image outlineLayer = drawLines(*outlined, utf8, lines, style.outlineColor, style.align, wrap > 0 ? wrap + 2 * ow : 0);
  if (outlineLayer.empty()) return fillLayer;
  Image out(std::max(outlineLayer.width, fillLayer.width + 2 * ow), std::max(outlineLayer.height, fillLayer.height + 2 * ow));
  out.drawOver(outlineLayer, 0, 0);
  out.drawOver(fillLayer, ow, ow);
  return out;
}

std::vector<std::string> FreeTypeText::lines(const std::string& utf8, const TextStyle& style) {
  std::vector<LineBreaker::Line> ranges;
  const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth)) : 0;
  if (wrap > 0) {
    auto& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    if (Face* fill = faceFor(lib, style, 0)) ranges = breakText(*fill, utf8, wrap);
  }
  if (ranges.empty()) ranges = LineBreaker::breakLines(utf8, 0, {});
  std::vector<std::string> out;
  out.reserve(ranges.size());
  for (const auto& r : ranges) out.push_back(utf8.substr(r.begin, r.end - r.begin));
  return out;
}

float FreeTypeText::lineHeight(const TextStyle& style) {
  auto& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Face* face = faceFor(lib, style, 0);
  return face ? static_cast<float>(face->lineSkip) : std::round(style.fontSize * 1.2f);
}

}  // namespace engine
