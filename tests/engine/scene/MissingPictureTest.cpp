// A picture that cannot be found never gives a null node: every sprite, nine-slice, button and
// menu-item factory answers a placeholder of zero size (or the size asked for) that draws
// nothing, after one log line naming the picture. And one sprite may be both pictures of an item.
#include "engine/base/Log.h"
#include "engine/scene/Button.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Nodes are built from picture names that do not exist, and a log sink collects every line written
// meanwhile, so a test can check the node's size, its drawing and its warnings together. `SetUp`
// adds the sink after the engine is reset, and `TearDown` removes it before the engine is reset
// again. The later tests use the same record to show that valid uses of a sprite log nothing.
class MissingPictureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sink = Log::addSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The sink writes into this fixture's `lines`, so it must be gone before the fixture is
    // destroyed.
    Log::removeSink(sink);
    EngineTest::TearDown();
  }
  long linesNaming(const std::string& name) const {
    // This counts lines, not occurrences, and matches any part of a line. A name contained in
    // another would be counted for both: "gone_btn.png" is not part of "gone_btn_on.png", so the
    // button's pressed picture does not disturb its count.
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(name) != std::string::npos; });
  }
  std::vector<std::string> lines;
  int sink = 0;
};

TEST_F(MissingPictureTest, EveryFactoryAnswersAPlaceholderThatDrawsNothing) {
  const Rect source(0, 0, 180, 180), centre(60, 60, 60, 60);
  struct Case {
    const char* what;
    std::string picture;
    std::function<Node*(const std::string&)> make;
    Size size;
  };
  // Where a source rectangle is given, the placeholder takes its size, such as 30 x 40 or 180 x
  // 180. A centre rectangle alone says nothing about the whole, so that row expects zero.
  const std::vector<Case> cases = {
      {"sprite from a file", "gone/top_bg.png", [](auto& n) { return Sprite::create(n); }, Size()},
      {"part of a file", "gone/strip.png", [](auto& n) { return Sprite::create(n, Rect(0, 0, 30, 40)); }, Size(30, 40)},
      {"sprite from a frame", "gone_frame.png", [](auto& n) { return Sprite::createWithSpriteFrameName(n); }, Size()},
      {"nine-slice frame", "gone_waku.png",
       [&](auto& n) { return NineSliceSprite::createWithSpriteFrameName(n, source, centre); }, Size(180, 180)},
      {"nine-slice frame, whole", "gone_waku2.png",
       [&](auto& n) { return NineSliceSprite::createWithSpriteFrameName(n, centre); }, Size()},
      {"nine-slice file", "gone/waku.png", [&](auto& n) { return NineSliceSprite::create(n, source, centre); },
       Size(180, 180)},
      {"button from a file", "gone/button.png", [](auto& n) { return Button::create(n); }, Size()},
      {"button from a frame", "gone_btn.png",
       [](auto& n) { return Button::create(n, "gone_btn_on.png", "", Button::TextureType::PLIST); }, Size()},
      {"menu item", "gone_item.png",
       [](auto& n) {
         // The name is looked up once and the sprite passed twice, in keeping with the single log
         // line expected below.
         Sprite* picture = Sprite::createWithSpriteFrameName(n);
         return MenuItemSprite::create(picture, picture);
       },
       Size()},
  };
  for (const auto& c : cases) {
    lines.clear();
    Node* node = c.make(c.picture);
    ASSERT_NE(node, nullptr) << c.what;
    EXPECT_EQ(node->getContentSize(), c.size) << c.what;
    EXPECT_EQ(linesNaming(c.picture), 1) << c.what;
    node->setContentSize(Size(530, 680));  // screens size windows and read sizes back
    // With a real size and a place on the screen, the node cannot be skipped for being empty or
    // out of view, so an empty call list shows that the placeholder itself draws nothing.
    node->setPosition(320, 568);
    scene->addChild(node);
    step();
    EXPECT_TRUE(renderer.calls.empty()) << c.what;
    node->removeFromParent();
  }
}

TEST_F(MissingPictureTest, APlaceholderRemembersItsNameAndBecomesRealWithAFrame) {
  registerPicture("real.png", 64, 32);
  Sprite* sprite = Sprite::create("gone.png", Rect(0, 0, 10, 10));
  EXPECT_TRUE(sprite->isPlaceholder());
  EXPECT_EQ(sprite->getPictureName(), "gone.png");
  scene->addChild(sprite);
  // The sprite is already in the scene when its texture arrives, so the change must work on a live
  // node. The new rectangle replaces the 10 x 10 one it was created with.
  sprite->setTexture(TextureCache::getInstance().addImage("real.png"));
  sprite->setTextureRect(Rect(0, 0, 64, 32));
  step();
  EXPECT_FALSE(sprite->isPlaceholder());
  EXPECT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(Sprite::create("real.png")->getPictureName(), "real.png");
}

TEST_F(MissingPictureTest, OneSpriteServesAsNormalAndPressedPictureWithoutAWarning) {
  registerPicture("icon.png", 100, 50);
  Sprite* picture = Sprite::create("icon.png");
  int presses = 0;
  auto* item = MenuItemSprite::create(picture, picture, [&](Ref*) { ++presses; });
  item->setPosition(200, 300);
  scene->addChild(Menu::create(item));
  // The message is evaluated only if the check fails, and then `lines` has a first element, so
  // `front()` is never called on an empty list.
  EXPECT_TRUE(lines.empty()) << lines.front();
  // A node has one parent and adding it again is refused, so the shared sprite must be counted as
  // a single child.
  EXPECT_EQ(item->getChildrenCount(), 1u);
  EXPECT_EQ(item->getContentSize(), Size(100, 50));

  input()->dispatchTouchBegan(0, Vec2(200, 300));
  EXPECT_TRUE(picture->isVisible()) << "the shared picture shows while pressed";
  input()->dispatchTouchEnded(0, Vec2(200, 300));
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(picture->isVisible());

  // Replacing the pressed picture keeps the shared one as the normal picture.
  Sprite* pressed = Sprite::create("icon.png");
  // The outgoing pressed picture is also the normal one, so dropping it as a child would leave the
  // item without its normal picture. Two children are expected: the shared sprite and the new one.
  item->setSelectedImage(pressed);
  EXPECT_EQ(picture->getParent(), item);
  EXPECT_EQ(item->getChildrenCount(), 2u);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace engine::testing
