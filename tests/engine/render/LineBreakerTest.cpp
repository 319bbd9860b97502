// Wrapped text: where lines break (Chinese rules, Latin words, "\n") with the real font of the
// resources, and that both layers of the picture follow those lines, aligned as SDL_ttf aligns
// wrapped text.
#include "engine/base/FileUtils.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/TextRasterizer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The resources' font at size 26: every CJK character and full-width mark is 26 wide.
TextStyle wrappedAt(float width) {
  TextStyle style;
  style.fontSize = 26;
  style.color = {0, 0, 0, 255};
  style.wrapWidth = width;
  return style;
}

struct Case {
  const char* what;
  std::string text;
  float width;
  std::vector<std::string> lines;
};

TEST(LineBreakerTest, TextBreaksByChineseRulesWithTheResourcesFont) {
  auto& files = FileUtils::getInstance();
  ASSERT_TRUE(files.isFileExist(files.fullPathForFilename(TextStyle().fontFile)));
  const Case cases[] = {
      {"a closing mark takes the character before it down", "※融资成功开始回收资金＆点击继续！", 410,
       {"※融资成功开始回收资金＆点击继", "续！"}},
      {"a break the rules allow stays where it was", "但是你要注意放置久了对我们没好处。", 410,
       {"但是你要注意放置久了对我们没好", "处。"}},
      {"a closing mark ending exactly at the width stays", "一二三四五六七八九十一二三四。五六", 390,
       {"一二三四五六七八九十一二三四。", "五六"}},
      {"a run of closing marks goes down whole", "一二三四五六七八九十一二三四。」", 390,
       {"一二三四五六七八九十一二三", "四。」"}},
      {"an ellipsis is not split", "一二三四五六七八九……", 260, {"一二三四五六七八", "九……"}},
      {"an ASCII closing mark", "一二三四五六七八九十!", 260, {"一二三四五六七八九", "十!"}},
      {"an opening mark does not end a line", "一二三四五六七八九十一二三四「五六」", 390,
       {"一二三四五六七八九十一二三四", "「五六」"}},
      {"Latin words break at spaces, which are dropped", "借钱还钱 Hello world 天经地义", 200,
       {"借钱还钱 Hello", "world 天经地义"}},
      {"a Latin word next to CJK goes down whole", "回收金额提升GET!!之后", 200, {"回收金额提升", "GET!!之后"}},
      {"a number stays whole", "余额1,234,567円", 150, {"余额", "1,234,567円"}},
      {"a percentage stays whole", "一二三四五六七八九100%", 260, {"一二三四五六七八九", "100%"}},
      {"a word wider than the width is cut where it ends", "Supercalifragilistic", 100,
       {"Supercal", "ifragilist", "ic"}},
      {"explicit breaks stay, blank lines too", "借钱还钱\n\n天经地义\n", 410, {"借钱还钱", "", "天经地义"}},
      {"a \"\\n\" after a line nearly as wide as the width adds no empty line", "一二三四五六七八九十一二三四五\n六", 400,
       {"一二三四五六七八九十一二三四五", "六"}},
      {"mixed text", "使用的1分钟里、回收金额提升5倍!!", 220, {"使用的1分钟里、", "回收金额提升5倍!!"}},
      {"no width: only explicit breaks", "一二三四五六七八九十一二三四五六七八九十\n一", 0,
       {"一二三四五六七八九十一二三四五六七八九十", "一"}},
      {"empty text", "", 410, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TextStyle style = wrappedAt(c.width);
    EXPECT_EQ(TextRasterizer::lines(c.text, style), c.lines);
    // The picture holds exactly those lines, as wide as the wrap once there are several.
    const Image picture = TextRasterizer::render(c.text, style);
    if (c.lines.empty()) {
      EXPECT_TRUE(picture.empty());
      continue;
    }
    const int skip = static_cast<int>(TextRasterizer::lineHeight(style));
    EXPECT_GE(picture.height, static_cast<int>(c.lines.size()) * skip);
    EXPECT_LT(picture.height, static_cast<int>(c.lines.size()) * skip + skip / 4) << "descenders only";
    if (c.width > 0 && c.lines.size() > 1) {
      EXPECT_EQ(picture.width, c.width);
    }
  }
}

// Columns of row band [top, bottom) holding ink of a colour: first and last, or -1 when none.
std::pair<int, int> inkColumns(const Image& img, int top, int bottom, bool (*colour)(const std::uint8_t*)) {
  int first = -1, last = -1;
  for (int y = top; y < bottom && y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixel(x, y)[3] > 200 && colour(img.pixel(x, y))) {
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
  return {first, last};
}

TEST(LineBreakerTest, OutlineBreaksWhereTheLettersBreak) {
  TextStyle style = wrappedAt(390);
  style.color = {255, 255, 255, 255};
  style.outlineColor = {0, 0, 255, 255};
  style.outlineWidth = 3;
  style.align = TextAlign::Center;
  const std::string text = "一二三四五六七八九十一二三四。」";  // 13 characters, then 3
  const Image img = TextRasterizer::render(text, style);
  const int skip = static_cast<int>(TextRasterizer::lineHeight(style));
  ASSERT_EQ(img.height, 2 * skip + 6);
  EXPECT_EQ(img.width, 390 + 6);
  auto white = [](const std::uint8_t* p) { return p[0] > 215 && p[1] > 215 && p[2] > 215; };
  auto blue = [](const std::uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] > 215; };
  for (int line = 0; line < 2; ++line) {
    SCOPED_TRACE(line);
    const int top = 3 + line * skip, bottom = top + skip;
    const auto letters = inkColumns(img, top, bottom, white);
    const auto outline = inkColumns(img, top, bottom, blue);
    ASSERT_GE(letters.first, 0);
    // The outline surrounds the same letters: a few points wider on each side, no more.
    EXPECT_LT(outline.first, letters.first);
    EXPECT_GE(outline.first, letters.first - 5);
    EXPECT_GT(outline.second, letters.second);
    EXPECT_LE(outline.second, letters.second + 5);
  }
  // Centred: the short second line sits in the middle of the wrap width.
  const auto second = inkColumns(img, 3 + skip, 3 + 2 * skip, white);
  EXPECT_NEAR((second.first + second.second) / 2.0, img.width / 2.0, 6);
}

// Where SDL_ttf's own wrapping already breaks right (CJK without marks, explicit breaks), the
// picture is the one it draws, pixel for pixel, in every alignment: lines, widths, heights
// (descenders too) and alignment (odd spare widths too) are as they were.
TEST(LineBreakerTest, TextWithoutMarksLooksAsSdlTtfWrapsIt) {
  auto& files = FileUtils::getInstance();
  const std::string path = files.fullPathForFilename(TextStyle().fontFile);
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 26, 0);
  ASSERT_NE(font, nullptr);
  const std::pair<TextAlign, int> aligns[] = {{TextAlign::Left, TTF_WRAPPED_ALIGN_LEFT},
                                              {TextAlign::Center, TTF_WRAPPED_ALIGN_CENTER},
                                              {TextAlign::Right, TTF_WRAPPED_ALIGN_RIGHT}};
  for (const char* text : {"借钱还钱天经地义欠债还钱理所当然", "借钱还钱", "happy\npuppy\n借钱"}) {
    for (const auto& [align, ttfAlign] : aligns) {
      SCOPED_TRACE(std::string(text) + " align " + std::to_string(ttfAlign));
      TextStyle style = wrappedAt(100);
      style.align = align;
      const Image ours = TextRasterizer::render(text, style);
      TTF_SetFontWrappedAlign(font, ttfAlign);
      SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text, SDL_Color{0, 0, 0, 255}, 100);
      ASSERT_NE(drawn, nullptr);
      SDL_Surface* theirs = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(drawn);
      ASSERT_EQ(ours.width, theirs->w);
      ASSERT_EQ(ours.height, theirs->h);
      int differ = 0;
      for (int y = 0; y < theirs->h; ++y)
        for (int x = 0; x < theirs->w; ++x) {
          const auto* p = static_cast<const std::uint8_t*>(theirs->pixels) + y * theirs->pitch + x * 4;
          const auto* q = ours.pixel(x, y);
          // Transparent pixels may carry any colour.
          differ += p[3] != q[3] || (p[3] != 0 && (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]));
        }
      EXPECT_EQ(differ, 0);
      SDL_FreeSurface(theirs);
    }
  }
  TTF_CloseFont(font);
}

// Bytes the font library may not take as text still break into lines that cover the text.
TEST(LineBreakerTest, MalformedTextAndWindowsLineEnds) {
  const auto tenEach = [](std::string_view piece) { return static_cast<int>(piece.size()) * 10; };
  const std::string bad = "ab\xE4\xB8zz\xFF\x80 cd\r\nef";
  const auto lines = LineBreaker::breakLines(bad, 30, tenEach);
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_LE(l.begin, l.end);
    EXPECT_LE(l.end, bad.size());
    EXPECT_LE(tenEach(std::string_view(bad).substr(l.begin, l.end - l.begin)), 30);
    joined += bad.substr(l.begin, l.end - l.begin) + "|";
  }
  EXPECT_EQ(joined, "ab\xE4|\xB8zz|\xFF\x80|cd|ef|") << "the \\r before \\n is part of the break";
}

}  // namespace
}  // namespace engine
