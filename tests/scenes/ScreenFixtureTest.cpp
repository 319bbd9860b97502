// The screen tests' shared set-up itself: the launch atlases are there, a save fixture loads, and
// every test starts from a fresh state and clock.
#include "engine/base/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ScreenTest.h"

namespace {

// Tries out the helpers the screen tests lean on. One test reads the state as SetUp leaves it; the
// other loads a save, then builds a scene of one sprite with its own touch listener and follows a
// tap from the node's tag to that listener.
class ScreenFixtureTest : public screen_test::ScreenTest {};

TEST_F(ScreenFixtureTest, LaunchAtlasesAreLoadedAndTheStateIsFresh) {
  for (const char* frame : {"collect_btn.png", "window_waku.png", "menu0_b.png", "area_bg01.png"})
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().hasSpriteFrame(frame)) << frame;
  EXPECT_EQ(dm().getTutorialState(), 0);
  EXPECT_EQ(clock().now(), screen_test::kStart);
}

TEST_F(ScreenFixtureTest, ASaveFixtureLoadsAndATapReachesTheNodeItNames) {
  loadSave("tutorial-done.plist");
  EXPECT_EQ(dm().getTutorialState(), 15);
  EXPECT_FALSE(dm().isOp());

  auto* scene = engine::Scene::create();
  auto* sprite = engine::Sprite::createWithSpriteFrameName("collect_btn.png");
  sprite->setPosition(200, 300);
  // 5 is the drawing order and 42 the tag. The sprite is given no name, so `node` and `tap` below
  // find it by the tag written as text.
  scene->addChild(sprite, 5, 42);
  // Counts the touches that begin and end on the sprite.
  int began = 0, ended = 0;
  // The point is taken relative to the sprite, so inside means 0 to width and 0 to height, edges
  // included.
  auto onSprite = [sprite](engine::Touch* touch) {
    const engine::Vec2 p = sprite->convertToNodeSpace(touch->getLocation());
    const engine::Size& size = sprite->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
  };
  auto* listener = engine::EventListenerTouchOneByOne::create();
  // A touch beside the sprite is refused before the count, so `began` counts hits only.
  listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
    if (!onSprite(touch)) return false;
    ++began;
    return true;
  };
  // The bool adds 1 or 0: a release off the sprite adds nothing.
  listener->onTouchEnded = [&](engine::Touch* touch, engine::Event*) { ended += onSprite(touch); };
  sprite->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sprite);
  run(scene);
  ASSERT_EQ(node("42"), sprite);
  step(1.5);
  // The clock shows whole seconds: 1.5 s of play moves it by 1.
  EXPECT_EQ(clock().now(), screen_test::kStart + 1);
  tap("42");
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(screenshot(engine::FileUtils::getInstance().getWritablePath() + "fixture.png"));
}

}  // namespace
