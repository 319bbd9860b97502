// Text pictures: Chinese text, line breaks, wrapping, outline, colour and the font fallback.
#include "engine/base/Log.h"
#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Renders short strings and judges the pictures by their sizes relative to each other, by pixel
// colours and by log lines, with no stored reference pictures. This style serves every test but
// the font fallback one, which names a font that does not exist. Size checks allow a few pixels of
// slack, since exact glyph measures depend on the font in use.
TextStyle systemFont(float size = 24) {
  TextStyle s;
  s.fontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  s.fontSize = size;
  return s;
}

// Starts at byte 3 and steps by 4, so it reads just the alpha of each RGBA pixel; faint edge
// pixels of 128 or less are not counted.
int opaquePixels(const Image& img) {
  int n = 0;
  for (std::size_t i = 3; i < img.pixels.size(); i += 4) n += img.pixels[i] > 128;
  return n;
}

TEST(TextRasterizerTest, ChineseTextGivesAPictureInItsColour) {
  TextStyle style = systemFont();
  style.color = {200, 30, 10, 255};
  const Image img = TextRasterizer::render("钱庄风云 1,234円", style);
  ASSERT_FALSE(img.empty());
  EXPECT_GT(img.width, img.height * 4);
  EXPECT_GT(opaquePixels(img), 50);
  // Straight alpha: a fully covered pixel carries the text colour itself.
  bool sawSolid = false;
  for (int y = 0; y < img.height && !sawSolid; ++y)
    for (int x = 0; x < img.width && !sawSolid; ++x) {
      const std::uint8_t* p = img.pixel(x, y);
      if (p[3] == 255) {
        sawSolid = true;
        EXPECT_EQ(p[0], 200);
        EXPECT_EQ(p[1], 30);
        EXPECT_EQ(p[2], 10);
      }
    }
  // Without this the test would pass unnoticed if no pixel were fully covered, as the colour
  // checks above would not run.
  EXPECT_TRUE(sawSolid);
  EXPECT_TRUE(TextRasterizer::render("", style).empty());
}

TEST(TextRasterizerTest, LineBreaksAndWrappingMakeItTaller) {
  const TextStyle plain = systemFont();
  const Image one = TextRasterizer::render("借钱还钱天经地义", plain);
  const Image two = TextRasterizer::render("借钱还钱\n天经地义", plain);
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(two.empty());
  // If one line is 30 pixels high, two must reach at least 56.
  EXPECT_GE(two.height, one.height * 2 - 4);
  // Each line now holds four of the eight characters.
  EXPECT_LT(two.width, one.width);

  TextStyle wrapped = plain;
  // Seventeen characters about 24 pixels wide come to some 400, so a limit of 100 forces more than
  // the three lines asked for below.
  wrapped.wrapWidth = 100;
  const Image narrow = TextRasterizer::render("借钱还钱天经地义，欠债还钱理所当然", wrapped);
  ASSERT_FALSE(narrow.empty());
  EXPECT_LE(narrow.width, 100);
  EXPECT_GE(narrow.height, one.height * 3 - 6);
  EXPECT_GT(TextRasterizer::lineHeight(plain), 20);
}

TEST(TextRasterizerTest, OutlineWidensThePictureInItsOwnColour) {
  TextStyle style = systemFont();
  style.color = {255, 255, 255, 255};
  const Image bare = TextRasterizer::render("円", style);
  style.outlineWidth = 3;
  style.outlineColor = {0, 0, 255, 255};
  const Image outlined = TextRasterizer::render("円", style);
  ASSERT_FALSE(outlined.empty());
  // An outline of 3 is added on both sides, hence 2 * 3 = 6 in each direction.
  EXPECT_GE(outlined.width, bare.width + 6);
  EXPECT_GE(outlined.height, bare.height + 6);
  int blue = 0, white = 0;
  for (std::size_t i = 0; i < outlined.pixels.size(); i += 4) {
    const auto* p = &outlined.pixels[i];
    // Leaves out the soft outer edge. Of the rest, a blend where fill meets outline, such as (128,
    // 128, 255), counts as neither blue nor white.
    if (p[3] < 250) continue;
    blue += p[0] < 40 && p[1] < 40 && p[2] > 215;
    white += p[0] > 215 && p[1] > 215 && p[2] > 215;
  }
  EXPECT_GT(blue, 20);
  EXPECT_GT(white, 20);
}

TEST(TextRasterizerTest, MissingFontFallsBackToTheSystemFontWithOneLogLine) {
  std::vector<std::string> lines;
  const int sink = Log::addSink([&](const std::string& l) { lines.push_back(l); });
  // A fresh name each run: a font already resolved is not reported again.
  static int run = 0;
  const std::string missing = "fonts/no-such-font-" + std::to_string(++run) + ".ttf";
  TextStyle style;
  style.fontFile = missing;
  EXPECT_FALSE(TextRasterizer::render("你好", style).empty());
  EXPECT_FALSE(TextRasterizer::render("再见", style).empty());
  // The sink writes to the local lines by reference, so it must be removed before the test
  // returns.
  Log::removeSink(sink);
  int mentions = 0;
  for (const auto& l : lines) mentions += l.find(missing) != std::string::npos;
  // Two different texts were rendered with the missing font, so one mention shows that the report
  // is made per font and not per call.
  EXPECT_EQ(mentions, 1);
}

}  // namespace
}  // namespace engine
