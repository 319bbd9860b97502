// Fitting a text into its field: the largest uniform scale not above the normal one, the anchor
// kept, the normal scale back when the text is short again, no new picture of a label's text.
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/FitToBox.h"
#include "engine/scene/Label.h"
#include "tests/engine/scene/EngineFixture.h"

#include <string>

namespace engine {
namespace {

using testing::EngineTest;

TEST(FitScaleTest, LargestScaleNotAboveTheNormalOneAtWhichTheContentFits) {
  const struct {
    Size content, room;
    float scale, expected;
  } cases[] = {
      {{100, 20}, {200, 40}, 0.9f, 0.9f},  // room to spare: the normal scale
      {{100, 20}, {90, 40}, 1, 0.9f},      // too wide
      {{100, 20}, {200, 10}, 1, 0.5f},     // too high
      {{100, 20}, {45, 5}, 1, 0.25f},      // both: the tighter way decides
      {{0, 0}, {10, 10}, 0.7f, 0.7f},      // nothing to fit
      {{100, 20}, {0, 40}, 1, 0},          // no room at all
  };
  for (const auto& c : cases) {
    const float s = fitScale(c.content, c.room, c.scale);
    EXPECT_FLOAT_EQ(s, c.expected) << c.content.width << "x" << c.content.height << " in " << c.room.width << "x"
                                   << c.room.height;
    EXPECT_LE(c.content.width * s, c.room.width);
    EXPECT_LE(c.content.height * s, c.room.height);
  }
  // Rounding never leaves the content a hair wider than its room.
  for (int chars = 1; chars <= 40; ++chars) {
    const Size content(22.0f * static_cast<float>(chars), 33);
    const Size room(448.25f, 34);
    EXPECT_LE(content.width * fitScale(content, room, 0.9f), room.width) << chars;
  }
}

TEST(FitScaleTest, RoomInsideAFieldIsMeasuredFromTheAnchor) {
  const Rect field(100, 50, 400, 40);  // x 100 to 500, y 50 to 90
  const struct {
    Vec2 position, anchor;
    Size expected;
  } cases[] = {
      {{500, 90}, {1, 1}, {400, 40}},     // top right corner: the whole field
      {{450, 80}, {1, 0}, {350, 10}},     // bottom right: to the left edge, up to the top
      {{150, 70}, {0, 0.5f}, {350, 40}},  // left middle
      {{300, 70}, {0.5f, 0.5f}, {400, 40}},
      {{200, 70}, {0.5f, 0.5f}, {200, 40}},  // nearer the left edge: that edge limits it
      {{520, 70}, {1, 0.5f}, {0, 40}},       // outside: no room
  };
  for (const auto& c : cases) {
    const Size room = roomInside(field, c.position, c.anchor);
    EXPECT_FLOAT_EQ(room.width, c.expected.width) << c.position.x << "," << c.position.y;
    EXPECT_FLOAT_EQ(room.height, c.expected.height) << c.position.x << "," << c.position.y;
  }
}

class FitToBoxTest : public EngineTest {};

TEST_F(FitToBoxTest, ACounterShrinksAboutItsAnchorInsideItsFieldAndGrowsBackWhenShort) {
  registerPicture("fit/digits.png", 22 * 10, 33 * 2);
  // A field from x 100 to 500; the counter stands at its right end, anchored at its top right.
  const Rect field(100, 50, 400, 40);
  const Vec2 anchor(500, 90);
  CharMapLabel* counter = CharMapLabel::create("0", "fit/digits.png", 22, 33, ',');
  counter->setAnchorPoint(Vec2(1, 1));
  counter->setPosition(anchor);
  scene->addChild(counter);

  const struct {
    std::string text;
    float scale;
    bool readable;
  } cases[] = {
      {"1,000", 0.9f, true},                    // 99 points wide: as it always was
      {std::string(20, '9'), 0.9f, true},       // 396 of 400
      {std::string(21, '9'), 400.0f / 462, true},
      {std::string(40, '9'), 400.0f / 880, false},  // below the floor: still inside the field
      {"7", 0.9f, true},                        // short again: the normal size
  };
  for (const auto& c : cases) {
    counter->setString(c.text);
    EXPECT_EQ(fitInside(counter, field, 0.9f, 0.6f * 0.9f), c.readable) << c.text;
    EXPECT_NEAR(counter->getScaleX(), c.scale, 1e-5) << c.text;
    EXPECT_EQ(counter->getScaleX(), counter->getScaleY()) << c.text;
    const Rect box = counter->getBoundingBox();
    EXPECT_NEAR(box.getMaxX(), anchor.x, 1e-3) << c.text;
    EXPECT_NEAR(box.getMaxY(), anchor.y, 1e-3) << c.text;
    EXPECT_GE(box.getMinX(), field.getMinX() - 1e-3) << c.text;
    EXPECT_GE(box.getMinY(), field.getMinY() - 1e-3) << c.text;
  }
}

TEST_F(FitToBoxTest, FittingALabelReadsItsSizeWithoutDrawingItsTextAgain) {
  Label::setRasterizeFunction([](const std::string& text, const TextStyle&) {
    return Image(static_cast<int>(text.size()) * 10, 20);
  });
  Label* amount = Label::createWithTTF("18446744073709551615", TextStyle::defaultFontFile(), 28);
  scene->addChild(amount);
  EXPECT_TRUE(fitToBox(amount, Size(150, 40), 1, 0.6f));
  EXPECT_FLOAT_EQ(amount->getScale(), 0.75f);
  const int drawn = amount->rasterCount();
  for (int frame = 0; frame < 10; ++frame) {
    fitToBox(amount, Size(150, 40), 1, 0.6f);
    step();
  }
  EXPECT_EQ(amount->rasterCount(), drawn);
  Label::setRasterizeFunction(nullptr);
}

}  // namespace
}  // namespace engine
