// Colouring a label's text: setColor and TintTo colour the letters exactly as setTextColor does
// (black text turned red is red on screen, and black again after), the outline keeps its colour.
#include "engine/action/TintTo.h"
#include "engine/platform/desktop/SdlRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemLabel.h"
#include "tests/engine/scene/EngineFixture.h"

#include <memory>

namespace engine::testing {
namespace {

class LabelColourTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    screen = SdlRenderer::createOffscreen(kW, kH);
    ASSERT_NE(screen, nullptr);
    TextureCache::getInstance().setRenderer(screen.get());
  }
  void TearDown() override {
    EngineTest::TearDown();
    TextureCache::getInstance().setRenderer(nullptr);
  }

  // Black letters with a white outline on a grey ground: two solid squares, in the whole system
  // font (the game's own holds only the characters of its texts).
  Label* price() {
    Label* label = Label::createWithTTF("■■", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 60);
    label->setTextColor(Color4B(0, 0, 0, 255));
    label->enableOutline(Color4B(255, 255, 255, 255), 3);
    label->setPosition(kW / 2.0f, kH / 2.0f);
    scene->addChild(label);
    return label;
  }
  struct Counts {
    int red = 0, dark = 0, white = 0;
  };
  // What the label looks like when drawn alone.
  Counts draw(Label* label) {
    screen->setViewport(kW, kH, 1, Vec2());
    screen->beginFrame(Color4B(128, 128, 128, 255));
    label->visit(*screen, AffineTransform::identity());
    screen->endFrame();
    Image frame;
    EXPECT_TRUE(screen->readPixels(frame));
    Counts c;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const std::uint8_t* p = frame.pixel(x, y);
        c.red += p[0] > 200 && p[1] < 60 && p[2] < 60;
        c.dark += p[0] < 60 && p[1] < 60 && p[2] < 60;
        c.white += p[0] > 230 && p[1] > 230 && p[2] > 230;
      }
    return c;
  }

  static constexpr int kW = 200, kH = 100;
  std::unique_ptr<SdlRenderer> screen;
};

TEST_F(LabelColourTest, SetColorTurnsBlackLettersRedAndBackWhileTheOutlineStaysWhite) {
  Label* label = price();
  const Counts black = draw(label);
  EXPECT_GT(black.dark, 500);
  EXPECT_EQ(black.red, 0);
  EXPECT_GT(black.white, 100);

  label->setColor(Color3B::RED);
  const Counts red = draw(label);
  EXPECT_GT(red.red, 500);
  EXPECT_EQ(red.dark, 0);
  EXPECT_NEAR(red.white, black.white, black.white / 10) << "the outline keeps its colour";
  EXPECT_EQ(label->getTextColor(), Color4B(255, 0, 0, 255));

  label->setColor(Color3B::BLACK);
  const Counts again = draw(label);
  EXPECT_EQ(again.red, 0);
  EXPECT_EQ(again.dark, black.dark);
}

TEST_F(LabelColourTest, TintToAndSetTextColorChangeTheSameColour) {
  Label* label = price();
  label->runAction(TintTo::create(0.5f, Color3B::RED));
  step(0.25f, 2);
  EXPECT_EQ(label->getColor(), Color3B::RED);
  EXPECT_GT(draw(label).red, 500);

  // The text colour's alpha survives a tint; the tint reads back what setTextColor set.
  label->setTextColor(Color4B(0, 0, 255, 128));
  EXPECT_EQ(label->getColor(), (Color3B{0, 0, 255}));
  label->setColor(Color3B::RED);
  EXPECT_EQ(label->getTextColor(), Color4B(255, 0, 0, 128));
}

TEST_F(LabelColourTest, ADisabledLabelItemGreysItsLettersAndGetsThemBack) {
  Label* label = Label::createWithTTF("故事", TextStyle::defaultFontFile(), 30);
  auto* item = MenuItemLabel::create(label);
  item->setEnabled(false);
  EXPECT_EQ(label->getTextColor(), Color4B(126, 126, 126, 255));
  item->setEnabled(true);
  EXPECT_EQ(label->getTextColor(), Color4B(255, 255, 255, 255));
}

}  // namespace
}  // namespace engine::testing
