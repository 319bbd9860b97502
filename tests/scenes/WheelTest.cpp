// The mouse wheel on the game's three pages: it scrolls the debtor list of the office, the shop
// and the records, and none of them while a window or a story is over it.
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "scenes/main/GameScene.h"
#include "scenes/record/RecordScene.h"
#include "scenes/record/ScenarioLayer.h"
#include "scenes/shop/ShopScene.h"
#include "tests/support/ScreenTest.h"

namespace {

class WheelTest : public screen_test::ScreenTest {
 protected:
  // Turns the wheel over the middle of `page` and lets the page ease to where it goes.
  void turn(engine::ScrollView* page, float notches) {
    const engine::Size& size = page->getContentSize();
    const engine::Vec2 middle = page->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::Director::getInstance()->getEventDispatcher()->dispatchScroll(middle, notches);
    step(0.3);
  }
};

// The first scroll view below `root`, depth first.
engine::ScrollView* findPage(engine::Node* root) {
  for (auto* child : root->getChildren()) {
    if (auto* page = dynamic_cast<engine::ScrollView*>(child)) return page;
    if (auto* page = findPage(child)) return page;
  }
  return nullptr;
}

TEST_F(WheelTest, TheWheelScrollsEachPageButNotUnderAWindow) {
  const struct {
    const char* page;
    engine::Scene* (*createScene)();
  } cases[] = {{"the debtor list", &GameScene::createScene},
               {"the shop", &ShopScene::createScene},
               {"the records", &RecordScene::createScene}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    loadSave("office-busy.plist");
    run(c.createScene());
    engine::ScrollView* page = findPage(screenLayer());
    ASSERT_NE(page, nullptr) << c.page;
    const float top = page->getInnerContainerPosition().y;
    turn(page, -1);  // towards the player: further down
    EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top + engine::ScrollView::WHEEL_POINTS) << c.page;
    turn(page, 1);
    EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top) << c.page;
    turn(page, 1);  // nothing above the top
    EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top) << c.page;

    backKey();  // the exit window, the same on every page
    turn(page, -1);
    EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top) << c.page << ": under a window";
  }
}

TEST_F(WheelTest, AStoryKeepsTheWheelFromTheRecordsUnderIt) {
  loadSave("office-busy.plist");
  run(RecordScene::createScene());
  engine::ScrollView* page = findPage(screenLayer());
  ASSERT_NE(page, nullptr);
  const float top = page->getInnerContainerPosition().y;
  ASSERT_NE(ScenarioLayer::play(screenLayer(), 0, false), nullptr);
  step(1.0);
  turn(page, -1);
  EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top);
}

}  // namespace
