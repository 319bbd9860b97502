// The margins around a picture on a screen of another shape than the design's: strips of its
// margin picture (addBleed), mirrored copies of it (addMirroredSides) and its own edges drawn on
// (addPlainEdges) meet the picture, and each other, on one pixel boundary at every scale and
// fractional place. A translucent picture of one colour shows it: the picture and its margins are
// that one colour wherever they reach, with no darker line where two of them cover one pixel and
// no pale one where neither does.
#include "engine/runtime/Director.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/ScreenFrame.h"
#include "tests/support/ScreenTest.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Black at half opacity, over a white clear: mid grey once, darker twice, white where bare.
engine::Image shade(int width, int height) {
  engine::Image image(width, height);
  for (int i = 0; i < width * height; ++i) image.pixels[static_cast<std::size_t>(i) * 4 + 3] = 128;
  return image;
}

// A screen of another shape and a place for the picture's bottom-left corner (design points):
// its edges then fall on a pixel's edge, on its centre or in between.
struct Placement {
  int frameWidth, frameHeight;
  float x, y;
};
std::string nameOf(const Placement& at) {
  return std::to_string(at.frameWidth) + "x" + std::to_string(at.frameHeight) + " at " + std::to_string(at.x) + "," +
         std::to_string(at.y);
}
const Placement kPlacements[] = {
    {640, 1000, 100, 400},         // a window taller than the design's shape
    {1000, 560, 100.25f, 400.75f}, // a wide window
    {844, 390, 101.3f, 400.1f},    // a phone on its side
    {320, 568, 101, 401},          // half scale: every edge on a pixel's centre
    {960, 1704, 101, 401},         // one and a half: the same
    // An edge on a pixel's centre give or take a rounding: a strip placed by a transform of its
    // own ends a hair short of it, the picture begins a hair past it.
    {640, 1000, 211.512009f, 400},
};

constexpr int kWidth = 30, kHeight = 20;  // the picture, points and texels

class ScreenFrameTest : public screen_test::ScreenTest {
 protected:
  // Draws the picture at `at` on its screen with the margins `addMargins` gives it and checks
  // that every pixel whose centre lies inside what they cover (`left`, `below`, `right` and
  // `above` the picture, design points; the outer border of that is no seam) shows its grey.
  void expectOneGrey(const Placement& at, const std::function<void(engine::Sprite*)>& addMargins, float left, float below,
                     float right, float above) {
    auto* director = engine::Director::getInstance();
    director->setClearColor(engine::Color4B(255, 255, 255, 255));
    director->setFrameSize(static_cast<float>(at.frameWidth), static_cast<float>(at.frameHeight));
    auto* scene = engine::Scene::create();
    auto& textures = engine::TextureCache::getInstance();
    auto* sprite = engine::Sprite::createWithTexture(textures.addImage(shade(kWidth, kHeight), "seam-shade"));
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(at.x, at.y);
    addMargins(sprite);
    scene->addChild(sprite);
    run(scene);
    engine::Image drawn;
    ASSERT_TRUE(picture(drawn));
    const engine::Vec2 a = director->convertDesignPointToFrame(engine::Vec2(at.x - left, at.y + kHeight + above));
    const engine::Vec2 b = director->convertDesignPointToFrame(engine::Vec2(at.x + kWidth + right, at.y - below));
    // The pixels whose centres lie strictly between a and b.
    const auto first = [](float from) { return static_cast<int>(std::floor(from - 0.5f)) + 1; };
    const auto end = [](float to) { return static_cast<int>(std::ceil(to - 0.5f)); };
    const engine::Vec2 middle = director->convertDesignPointToFrame(engine::Vec2(at.x + kWidth / 2.0f, at.y + kHeight / 2.0f));
    const std::uint8_t grey = drawn.pixel(static_cast<int>(middle.x), static_cast<int>(middle.y))[0];
    ASSERT_NEAR(grey, 127, 2) << "the picture itself";
    int wrong = 0;
    std::string where;
    for (int y = std::max(0, first(a.y)); y < std::min(drawn.height, end(b.y)); ++y) {
      for (int x = std::max(0, first(a.x)); x < std::min(drawn.width, end(b.x)); ++x) {
        const int value = drawn.pixel(x, y)[0];
        if (std::abs(value - grey) <= 2) continue;
        if (wrong++ == 0) where = std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(value);
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels off the picture's grey " << static_cast<int>(grey) << ", the first at " << where;
  }
};

TEST_F(ScreenFrameTest, PlainEdgesMeetTheirPictureWithoutALineAtAnyScale) {
  for (const Placement& at : kPlacements) {
    SCOPED_TRACE(nameOf(at));
    // The edges go on two design widths to each side, one design height up and down.
    expectOneGrey(at, [](engine::Sprite* p) { ScreenFrame::addPlainEdges(p, true, true); }, 1280, 1136, 1280, 1136);
  }
}

TEST_F(ScreenFrameTest, MirroredCopiesMeetTheirPictureAndEachOtherWithoutALine) {
  for (const Placement& at : kPlacements) {
    SCOPED_TRACE(nameOf(at));
    expectOneGrey(at, [](engine::Sprite* p) { ScreenFrame::addMirroredSides(p); }, 2 * kWidth, 0, 2 * kWidth, 0);
  }
}

TEST_F(ScreenFrameTest, MarginStripsMeetTheirPictureWithoutALine) {
  // The margin picture: five copies across and three down, here all of the picture's grey.
  engine::TextureCache::getInstance().addImage(shade(kWidth * 5, kHeight * 3), "bleed/seam-shade");
  for (const Placement& at : kPlacements) {
    SCOPED_TRACE(nameOf(at));
    expectOneGrey(at, [](engine::Sprite* p) { ScreenFrame::addBleed(p, "seam-shade"); }, 2 * kWidth, kHeight, 2 * kWidth,
                  kHeight);
  }
}

}  // namespace
