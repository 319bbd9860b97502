// Atlas packing and composition: placements never overlap or leave the texture, borders are
// extruded copies of the frame's edges (transparent across trimmed edges), transparent borders
// are trimmed and recorded in the frame list, identical frames share pixels.
#include "tools/bake/core/Atlas.h"
#include "tools/bake/core/Packer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using bake::PackRect;

// Runs the packer on bare rectangles, then the atlas builder on small generated pictures, and
// checks the geometry and the bytes that come back. Rectangles count as apart when a gap lies
// between them on at least one axis, and that gap is two borders because neighbours each own one.
// The pictures hold values that change with position, so a shifted or mirrored copy shows up as
// different bytes. The builder is given pointers, so each test keeps its pictures as locals while
// it compares.
bool separated(const PackRect& a, const PackRect& b, int gap) {
  return a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x || a.y + a.height + gap <= b.y ||
         b.y + b.height + gap <= a.y;
}

// Positions start at 0 and only the sizes matter as input; the tests read positions from the
// result.
std::vector<PackRect> sizes(std::initializer_list<std::pair<int, int>> list) {
  std::vector<PackRect> out;
  for (auto [w, h] : list) out.push_back({0, 0, w, h});
  return out;
}

struct PackCase {
  const char* what;
  std::vector<PackRect> input;
};

TEST(Packer, PlacementsStayInsideAndApart) {
  // The last case uses up the limit exactly: 2044 + 4 of border is 2048 wide, so the second frame
  // must go above or below, and the heights 10 + 4 and 2030 + 4 also add up to 2048.
  std::vector<PackCase> cases = {
      {"one frame", sizes({{100, 50}})},
      {"mixed UI sizes", sizes({{640, 213}, {250, 213}, {250, 213}, {220, 86}, {220, 86}, {90, 90}, {70, 70},
                                {460, 14}, {180, 180}, {640, 56}, {640, 56}, {300, 300}, {1, 1}})},
      {"many small", {}},
      {"nearly full width and height", sizes({{2044, 10}, {10, 2030}})},
  };
  // Plain arithmetic gives varied sizes that are the same on every run: widths from 17 to 106,
  // heights from 11 to 80. For i = 3 the frame is 17 + 111 % 90 = 38 wide and 11 + 159 % 70 = 30
  // high.
  for (int i = 0; i < 150; ++i) cases[2].input.push_back({0, 0, 17 + (i * 37) % 90, 11 + (i * 53) % 70});

  constexpr int border = 2, maxSide = 2048;
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = bake::pack(c.input, border, maxSide);
    ASSERT_TRUE(result);
    // Placements come back in input order, one for each input, so index i ties a position to the
    // size asked for. The check is fatal because the loop below indexes by it.
    ASSERT_EQ(result->placements.size(), c.input.size());
    EXPECT_LE(result->width, maxSide);
    EXPECT_LE(result->height, maxSide);
    for (std::size_t i = 0; i < c.input.size(); ++i) {
      const PackRect& p = result->placements[i];
      EXPECT_EQ(p.width, c.input[i].width);
      EXPECT_EQ(p.height, c.input[i].height);
      EXPECT_GE(p.x, border);
      EXPECT_GE(p.y, border);
      EXPECT_LE(p.x + p.width + border, result->width);
      EXPECT_LE(p.y + p.height + border, result->height);
      // Starting at i + 1 tests each pair once. Both neighbours extend 2 pixels towards each
      // other, so 4 pixels must lie between them.
      for (std::size_t j = i + 1; j < c.input.size(); ++j)
        EXPECT_TRUE(separated(p, result->placements[j], 2 * border)) << "frames " << i << " and " << j;
    }
  }
}

TEST(Packer, UsesLittleMoreThanTheFramesArea) {
  std::vector<PackRect> input;
  for (int i = 0; i < 40; ++i) input.push_back({0, 0, 96, 96});
  auto result = bake::pack(input, 2, 2048);
  ASSERT_TRUE(result);
  // A 96 pixel frame takes 100 x 100 with its borders, so 40 of them need 400000 pixels and the
  // texture may have at most 460000.
  const double used = 40.0 * 100 * 100;
  EXPECT_LE(static_cast<double>(result->width) * result->height, used * 1.15);
}

TEST(Packer, RefusesWhatCannotFit) {
  EXPECT_FALSE(bake::pack(sizes({{2046, 10}}), 2, 2048)) << "too wide once its border is added";
  // With borders each frame is 1004 wide and high. Two rows of two take 2008 of the 2048 pixels,
  // so four fit and the fifth has no place.
  std::vector<PackRect> tooMany(5, PackRect{0, 0, 1000, 1000});
  EXPECT_FALSE(bake::pack(tooMany, 2, 2048));
  // A frame with an empty side makes the whole call fail; it is not skipped.
  EXPECT_FALSE(bake::pack(sizes({{0, 10}}), 2, 2048));
}

// Gives each pixel a value that depends on its place: the first channel steps by 40 per column,
// the second by 70 per row, and sums past 255 wrap in the cast. Alpha starts at 100 and stays well
// above 0 at the sizes used here, so none of these pixels can be trimmed. The seed sets pictures
// of equal size apart.
engine::Image patterned(int w, int h, std::uint8_t seed) {
  engine::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(seed + x * 40);
      p[1] = static_cast<std::uint8_t>(seed + y * 70);
      p[2] = seed;
      p[3] = static_cast<std::uint8_t>(100 + x + y);
    }
  return img;
}

TEST(Atlas, FramesAreCopiedWithExtrudedEdges) {
  const engine::Image a = patterned(3, 2, 10), b = patterned(5, 4, 99);
  auto atlas = bake::buildAtlas({{"a.png", &a}, {"b.png", &b}});
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->frames.size(), 2u);
  const engine::Image* images[] = {&a, &b};
  const int B = bake::kAtlasBorder;
  for (int f = 0; f < 2; ++f) {
    const bake::PackRect r = atlas->frames[f].rect;
    const engine::Image& img = *images[f];
    for (int y = -B; y < img.height + B; ++y)
      for (int x = -B; x < img.width + B; ++x) {
        // A point in the border takes the nearest pixel of the picture: for the 3 pixel wide
        // frame, x = -1 reads column 0 and x = 3 reads column 2. Inside the picture the clamp
        // changes nothing, so one comparison covers both the frame and its border.
        const int sx = std::clamp(x, 0, img.width - 1), sy = std::clamp(y, 0, img.height - 1);
        EXPECT_EQ(std::memcmp(atlas->texture.pixel(r.x + x, r.y + y), img.pixel(sx, sy), 4), 0)
            << "frame " << f << " at " << x << "," << y;
      }
  }
}

TEST(Atlas, IdenticalFramesShareOneRectangle) {
  // The first two are separate objects with equal bytes, so sharing has to come from their content
  // and not from the pointer or the name.
  const engine::Image a = patterned(8, 8, 1), same = patterned(8, 8, 1), other = patterned(8, 8, 2);
  auto atlas = bake::buildAtlas({{"a.png", &a}, {"same.png", &same}, {"other.png", &other}});
  ASSERT_TRUE(atlas);
  const auto& r = atlas->frames;
  EXPECT_EQ(r[0].rect.x, r[1].rect.x);
  EXPECT_EQ(r[0].rect.y, r[1].rect.y);
  // One equal coordinate is allowed, since two frames may sit in the same row or column; only both
  // together would mean a shared place.
  EXPECT_FALSE(r[0].rect.x == r[2].rect.x && r[0].rect.y == r[2].rect.y);
}

TEST(Atlas, FrameListNamesEveryFrameAndTheTexture) {
  const engine::Image a = patterned(4, 6, 3);
  auto atlas = bake::buildAtlas({{"a.png", &a}});
  ASSERT_TRUE(atlas);
  const engine::Value list = bake::frameList(*atlas, "parts0.pvr.ccz");
  const engine::Value* frame = list.find("frames")->find("a.png");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->find("x")->asInt(), atlas->frames[0].rect.x);
  EXPECT_EQ(frame->find("width")->asInt(), 4);
  EXPECT_EQ(frame->find("height")->asInt(), 6);
  const engine::Value* meta = list.find("metadata");
  EXPECT_EQ(meta->find("textureFileName")->asString(), "parts0.pvr.ccz");
  EXPECT_EQ(meta->find("width")->asInt(), atlas->texture.width);

  // No frames is valid input and not a failure: the result is a texture 1 pixel wide with an empty
  // frame list.
  auto empty = bake::buildAtlas({});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->texture.width, 1);
  EXPECT_TRUE(empty->frames.empty());
}

// A transparent picture of w x h with the patterned block `inner` pasted at (x, y).
engine::Image withMargin(int w, int h, const engine::Image& inner, int x, int y) {
  // A new image starts with alpha 0 throughout, which makes the margin. The block must fit at (x,
  // y), as its rows are copied straight in at 4 bytes per pixel.
  engine::Image img(w, h);
  for (int yy = 0; yy < inner.height; ++yy)
    std::memcpy(img.pixel(x, yy + y), inner.pixel(0, yy), static_cast<std::size_t>(inner.width) * 4);
  return img;
}

TEST(Atlas, OpaqueBoxIsTheSmallestRectangleOfVisiblePixels) {
  struct Case {
    const char* what;
    engine::Image img;
    PackRect box;
  };
  // The visible pixel is the very last one of the 7 x 5 picture, so a scan that stops one row or
  // column early would miss it.
  engine::Image corner(7, 5);
  corner.pixel(6, 4)[3] = 1;  // one barely visible pixel is kept
  const Case cases[] = {
      {"margins on every side", withMargin(20, 16, patterned(5, 3, 7), 4, 9), {4, 9, 5, 3}},
      {"nothing to cut", patterned(6, 4, 1), {0, 0, 6, 4}},
      {"a single pixel in the corner", corner, {6, 4, 1, 1}},
      {"fully transparent keeps one pixel", engine::Image(30, 12), {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PackRect b = bake::opaqueBox(c.img);
    EXPECT_EQ(b.x, c.box.x);
    EXPECT_EQ(b.y, c.box.y);
    EXPECT_EQ(b.width, c.box.width);
    EXPECT_EQ(b.height, c.box.height);
  }
}

TEST(Atlas, TrimmedFramesKeepTheirPlaceInTheOriginal) {
  const engine::Image inner = patterned(5, 3, 40);
  const engine::Image left = withMargin(20, 16, inner, 4, 9), right = withMargin(20, 16, inner, 12, 2);
  // The same pixels as the left picture. It is passed with false below, so its different result
  // comes from that flag alone.
  const engine::Image window = withMargin(20, 16, inner, 4, 9);
  auto atlas = bake::buildAtlas({{"left.png", &left}, {"right.png", &right}, {"window.png", &window, false}});
  ASSERT_TRUE(atlas);
  const bake::PlacedFrame& a = atlas->frames[0];
  const bake::PlacedFrame& b = atlas->frames[1];
  const bake::PlacedFrame& w = atlas->frames[2];

  // the same kept pixels at two places of the same picture size: one copy, two offsets
  EXPECT_EQ(a.rect.x, b.rect.x);
  EXPECT_EQ(a.rect.y, b.rect.y);
  EXPECT_EQ(a.rect.width, 5);
  EXPECT_EQ(a.rect.height, 3);
  EXPECT_EQ(a.offsetX, 4);
  EXPECT_EQ(a.offsetY, 9);
  EXPECT_EQ(b.offsetX, 12);
  EXPECT_EQ(b.offsetY, 2);
  EXPECT_EQ(a.sourceWidth, 20);
  EXPECT_EQ(a.sourceHeight, 16);

  // the kept pixels are the picture's; across the cut edges the border stays transparent
  const int B = bake::kAtlasBorder;
  for (int y = -B; y < 3 + B; ++y)
    for (int x = -B; x < 5 + B; ++x) {
      const std::uint8_t* got = atlas->texture.pixel(a.rect.x + x, a.rect.y + y);
      // Repeating the kept pixels outward here would show colour where the picture was
      // transparent, so this border differs from that of an untrimmed edge.
      if (x >= 0 && x < 5 && y >= 0 && y < 3)
        EXPECT_EQ(std::memcmp(got, inner.pixel(x, y), 4), 0) << x << "," << y;
      else
        EXPECT_EQ(got[3], 0) << "border at " << x << "," << y;
    }

  // a frame that must keep its rectangle is packed whole
  EXPECT_EQ(w.rect.width, 20);
  EXPECT_EQ(w.rect.height, 16);
  EXPECT_EQ(w.offsetX, 0);
  EXPECT_EQ(w.offsetY, 0);

  // This frame shares its pixels with the left one but not its offset, which shows that offsets
  // are listed by name and not by rectangle.
  const engine::Value list = bake::frameList(*atlas, "t.pvr.ccz");
  const engine::Value* f = list.find("frames")->find("right.png");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->find("width")->asInt(), 5);
  EXPECT_EQ(f->find("offsetX")->asInt(), 12);
  EXPECT_EQ(f->find("offsetY")->asInt(), 2);
  EXPECT_EQ(f->find("sourceWidth")->asInt(), 20);
  EXPECT_EQ(f->find("sourceHeight")->asInt(), 16);
}

}  // namespace
