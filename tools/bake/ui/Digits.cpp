// The digit images of the character-map labels, each one row of equal glyph cells, and the
// combo captions that stand beside the combo counter.
#include "tools/bake/ui/Draw.h"
#include "tools/bake/ui/Style.h"
#include "tools/bake/ui/UiArt.h"

#include <string>
#include <vector>

namespace bake::ui {

namespace {

using namespace palette;

struct GlyphStyle {
  Rgb fill;
  Rgb outline;
  double outlineWidth;
  double sizeFactor;  // text size as a share of the cell height
};

// A glyph that is a whole word rather than a digit (the per-second unit): wider than a digit's
// cell, so it is drawn in the regular weight without an outline, as large as the cell allows,
// which keeps it readable when the counter is shown small.
bool isWordGlyph(const std::string& glyph) { return static_cast<unsigned char>(glyph[0]) >= 0x80; }

// Draws each glyph centred in its cell, shrunk to fit it where it is too wide.
void glyphRow(Canvas& c, const std::vector<std::string>& glyphs, int cellW, const GlyphStyle& st) {
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const bool word = isWordGlyph(glyphs[i]);
    double size = c.height() * st.sizeFactor;
    double tw = 0, th = 0;
    c.measureText(glyphs[i], size, tw, th, !word);
    const double room = word ? cellW : cellW - 2 * st.outlineWidth - 1;
    if (tw > room) {
      size *= room / tw;
      c.measureText(glyphs[i], size, tw, th, !word);
    }
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, i * cellW, 0, cellW, c.height());
    cairo_clip(cr);
    const double x = i * cellW + cellW / 2.0, y = (c.height() - th) / 2.0;
    if (word)
      c.text(glyphs[i], x, y, size, st.fill, Align::Center, 0, false);
    else
      c.outlinedText(glyphs[i], x, y, size, st.fill, st.outline, st.outlineWidth, Align::Center);
    cairo_restore(cr);
  }
}

// "," "-" "." "/" 0-9 ":" and the per-second unit on ";". White, so the label's colour tints it.
const std::vector<std::string> kNumber01 = {",", "-", ".", "/", "0", "1", "2", "3", "4", "5",
                                            "6", "7", "8", "9", ":", "秒"};
const std::vector<std::string> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const std::vector<std::string> kDoorDigits = {".", "/", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

Drawer digitImage(const std::vector<std::string>& glyphs, int cellW, int cellH, GlyphStyle st) {
  return sized(static_cast<int>(glyphs.size()) * cellW, cellH,
               [glyphs, cellW, st](Canvas& c) { glyphRow(c, glyphs, cellW, st); });
}

void wordArt(Canvas& c, const std::string& text, Rgb fill, Rgb glow) {
  cairo_t* cr = c.cr();
  const double size = c.height() * 0.72;
  double tw = 0, th = 0;
  c.measureText(text, size, tw, th);
  const double y = (c.height() - th) / 2.0;
  // a soft glow, then the thick ink outline, then the fill
  c.outlinedText(text, c.width() / 2.0, y, size, glow, glow, 9, Align::Center);
  c.outlinedText(text, c.width() / 2.0, y, size, fill, INK, 4.5, Align::Center);
  (void)cr;
}

}  // namespace

void registerDigits(Registry& r) {
  r.file("number01.png", digitImage(kNumber01, 22, 33, {WHITE, {0.55, 0.55, 0.55}, 1.5, 0.92}));
  r.file("tap_number.png", digitImage(kDigits, 27, 39, {GOLD, INK, 3, 0.95}));
  r.file("d_number00.png", digitImage(kDoorDigits, 66, 99, {RED, INK, 6, 0.95}));
  r.file("d_number01.png", digitImage(kDoorDigits, 66, 99, {WHITE, INK, 6, 0.95}));
  r.file("combo_txt.png", sized(150, 56, [](Canvas& c) { wordArt(c, "连击", GOLD, RED); }));
  r.file("bonus_txt.png", sized(220, 64, [](Canvas& c) { wordArt(c, "BONUS!", RED, GOLD); }));
}

}  // namespace bake::ui
