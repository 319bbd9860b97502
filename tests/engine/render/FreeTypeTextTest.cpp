// The browser build's text pictures (FreeType, laid out here) against the desktop's (SDL_ttf) on
// the same font: the same size and the same pixels, plain, outlined, wrapped, aligned.
#include "engine/platform/web/FreeTypeText.h"
#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using engine::FreeTypeText;
using engine::Image;
using engine::TextAlign;
using engine::TextRasterizer;
using engine::TextStyle;

// Both sides draw the same text in the same style and must agree exactly, with no tolerance, so a
// change to layout, outline or blending on one side needs its match on the other.
TEST(FreeTypeTextTest, DrawsAsTheDesktop) {
  const struct {
    const char* text;
    float size;
    int outline;
    float wrap;
    TextAlign align;
  } cases[] = {
      {"自由职业者", 24, 0, 0, TextAlign::Left},
      {"814,795,209円 gjpq", 20, 0, 0, TextAlign::Left},
      {"事务所", 28, 2, 0, TextAlign::Left},
      {"120回", 30, 3, 0, TextAlign::Right},
      {"曾是赌博狂的自由职业者。借钱就是为了赌博。", 20, 0, 300, TextAlign::Left},
      {"把钱借给走投无路的债务者，打电话，催还款。", 22, 2, 250, TextAlign::Center},
      {"a\nbb\nccc", 24, 0, 0, TextAlign::Center},
      {"第一行\n第二行很长很长", 26, 1, 0, TextAlign::Center},
      {" ", 24, 0, 0, TextAlign::Left},
  };
  for (const auto& c : cases) {
    TextStyle style;
    style.fontSize = c.size;
    style.outlineWidth = c.outline;
    style.wrapWidth = c.wrap;
    style.align = c.align;
    // Red, green and blue all differ, so channels written in the wrong order would show up as
    // differing pixels.
    style.color = {255, 240, 200, 255};
    const Image desktop = TextRasterizer::render(c.text, style);
    const Image web = FreeTypeText::render(c.text, style);
    SCOPED_TRACE(c.text);
    // The sizes must match before the loop, which indexes both pictures by the bounds of the web
    // one.
    ASSERT_EQ(web.width, desktop.width);
    ASSERT_EQ(web.height, desktop.height);
    int differing = 0;
    for (int y = 0; y < web.height; ++y)
      for (int x = 0; x < web.width; ++x) {
        const auto* a = web.pixel(x, y);
        const auto* b = desktop.pixel(x, y);
        // Where both alphas are 0 the colour beneath is invisible and may differ; a pixel clear in
        // only one picture still counts.
        const bool bothClear = a[3] == 0 && b[3] == 0;
        if (!bothClear && (a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3])) ++differing;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(FreeTypeText::lineHeight(style), TextRasterizer::lineHeight(style));
    // Compares the line breaks themselves, which tells a wrapping difference from one in drawing.
    EXPECT_EQ(FreeTypeText::lines(c.text, style), TextRasterizer::lines(c.text, style));
  }
}

}  // namespace
