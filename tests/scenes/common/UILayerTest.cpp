// The footer bar on the three screens: the current screen's button, the switches that save and
// build a fresh scene, the tutorial lock, the badges, and the overlay under a window.
#include "bridge/NativeLauncher.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/UILayer.h"
#include "scenes/main/GameScene.h"
#include "scenes/record/RecordScene.h"
#include "scenes/shop/ShopScene.h"
#include "tests/support/ScreenTest.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Runs one of the three screens, presses footer buttons and judges the result by the screen layer
// now in place: by its name after a switch, by its pointer where nothing may change. Button state
// is read from the footer's own objects, while presses go by node path through the tap helper, so
// an overlay can swallow them. Switches normally finish within the tap; one test turns that off
// and runs frames until the next screen appears.
class UILayerTest : public screen_test::ScreenTest {
 protected:
  // Null if the layer has no such child or it is of another type. The callers use the result
  // unchecked, so a screen with a footer must be running.
  UILayer* footer() const { return dynamic_cast<UILayer*>(screenLayer()->getChildByTag(UILayer::TAG)); }
  engine::MenuItem* button(const std::string& name) const { return footer()->getButton(name); }
  // Starts with the running screen's name, as in "ShopScene/178/180/GameBtn", so build the path
  // anew after each switch.
  std::string footerPath(const std::string& name) const {
    return screenLayer()->getName() + "/178/180/" + name;
  }
};

struct Screen {
  const char* name;
  engine::Scene* (*createScene)();
  const char* button;
};
// The order matters: the switch test picks its starting screen by index, 0 for the office, 1 for
// the shop, 2 for the record screen.
const Screen kScreens[] = {{"GameScene", &GameScene::createScene, "GameBtn"},
                           {"ShopScene", &ShopScene::createScene, "SpartBtn"},
                           {"RecordScene", &RecordScene::createScene, "RecordBtn"}};

TEST_F(UILayerTest, TheCurrentScreensButtonIsDisabledInFullColourTheOthersGrayAndActive) {
  loadSave("office-quiet.plist");
  for (const Screen& screen : kScreens) {
    run(screen.createScene());
    ASSERT_EQ(screenLayer()->getName(), screen.name);
    for (const char* name : {"GameBtn", "SpartBtn", "RecordBtn"}) {
      // Made a string because comparing two char pointers would compare addresses, not text.
      const bool current = std::string(name) == screen.button;
      ASSERT_NE(button(name), nullptr) << name;
      EXPECT_EQ(button(name)->isEnabled(), !current) << screen.name << " " << name;
      EXPECT_EQ(button(name)->getColor(), current ? engine::Color3B::WHITE : engine::Color3B::GRAY)
          << screen.name << " " << name;
    }
  }
}

TEST_F(UILayerTest, EachSwitchSavesFirstAndBuildsTheOtherScreen) {
  loadSave("office-quiet.plist");
  const struct {
    int from;
    const char* button;
    const char* to;
    const char* iconCall;  // what becomes of the icon ad
  } cases[] = {{0, "SpartBtn", "ShopScene", "hideIconView"},
               {1, "RecordBtn", "RecordScene", "hideIconView"},
               {2, "GameBtn", "GameScene", "showIconView"},
               {1, "GameBtn", "GameScene", "showIconView"}};
  for (const auto& c : cases) {
    run(kScreens[c.from].createScene());
    DataManager::waitForSaves();  // the save the screen made, so that the switch's is the one seen
    engine::FileUtils::getInstance().removeFile(DataManager::getSavePath());
    // Cleared once the starting screen is up, so that only the tap's ad calls and sounds are
    // judged.
    ads().ops.clear();
    audio().clear();
    tap(footerPath(c.button));
    EXPECT_EQ(screenLayer()->getName(), c.to) << c.button;
    DataManager::waitForSaves();
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(DataManager::getSavePath())) << c.button;
    // The whole list must match: one click and no other effect.
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/click.mp3"}) << c.button;
    bool iconCall = false;
    for (const auto& op : ads().ops) iconCall = iconCall || op.rfind(c.iconCall, 0) == 0;
    EXPECT_TRUE(iconCall) << c.button;
  }
}

// Where frames are shown as they come (a window), the next screen is built once its pictures are
// made behind the current one, which goes on meanwhile; another press then changes nothing.
TEST_F(UILayerTest, InAWindowTheNextScreenComesOnceItsPicturesAreMade) {
  loadSave("office-quiet.plist");
  run(GameScene::createScene());
  auto& cache = engine::SpriteFrameCache::getInstance();
  for (int k = 0; k < 2; ++k) cache.removeUnusedTextures();  // only what the office shows stays
  // The test needs this sheet absent at first; were it already loaded, the shop might have nothing
  // to wait for.
  ASSERT_FALSE(cache.isResident("parts3.plist"));
  // Counted before and after, since earlier saves may already be in the log.
  const auto saves = [this] { return std::count(logLines().begin(), logLines().end(), "save"); };
  const auto savesBefore = saves();
  // The cache is shared, so the setting is put back after the loop. Keep fatal assertions out of
  // the stretch between, as an early return would leave it off for later tests.
  cache.setPreparedAtOnce(false);
  tap(footerPath("SpartBtn"));
  EXPECT_EQ(screenLayer()->getName(), "GameScene");
  tap(footerPath("RecordBtn"));
  // Ends as soon as the office is gone, or after 1000 frames. The 2 ms sleeps give the work behind
  // real time, at least 2 seconds over the full count.
  for (int k = 0; k < 1000 && screenLayer()->getName() == "GameScene"; ++k) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  cache.setPreparedAtOnce(true);
  EXPECT_EQ(screenLayer()->getName(), "ShopScene");
  EXPECT_TRUE(cache.isResident("parts3.plist"));
  // Time for the second press to show itself, had it been kept for later.
  frames(10);
  EXPECT_EQ(screenLayer()->getName(), "ShopScene");
  EXPECT_EQ(saves(), savesBefore + 1);  // the first press's only
  EXPECT_FALSE(loggedContaining("sprite frame not found"));
}

// A footer whose screens were never handed to it says so and keeps the player where they are.
TEST_F(UILayerTest, WithNoScreensSetAPressLogsAndStays) {
  loadSave("office-quiet.plist");
  UILayer::setDestinations({});
  run(ShopScene::createScene());
  engine::Node* before = screenLayer();
  tap(footerPath("RecordBtn"));
  frames(5);
  // The same object, not just the same name: a freshly built shop would also be called ShopScene.
  EXPECT_EQ(screenLayer(), before);
  EXPECT_TRUE(loggedContaining("footer: RecordBtn opens no screen"));
}

TEST_F(UILayerTest, DuringTheTutorialNoButtonReacts) {
  run(GameScene::createScene());  // a new game: tutorial state 0
  for (const char* name : {"GameBtn", "SpartBtn", "RecordBtn"}) EXPECT_FALSE(button(name)->isEnabled()) << name;
  engine::Node* before = screenLayer();
  tap(footerPath("SpartBtn"));
  tap(footerPath("RecordBtn"));
  EXPECT_EQ(screenLayer(), before);
}

TEST_F(UILayerTest, TheUpgradeBadgeIsShownOnceAndGoesWithTheCurrentScreenMarking) {
  loadSave("office-quiet.plist");
  run(GameScene::createScene());
  footer()->showUnlockBadge();
  // Repeated on purpose: the second call must not add another badge.
  footer()->showUnlockBadge();
  int badges = 0;
  // Each comparison adds 1 or 0, so this counts the children with the badge's tag.
  for (auto* child : footer()->getChildren()) badges += child->getTag() == UILayer::UNLOCK_BADGE_TAG;
  EXPECT_EQ(badges, 1);
  auto* badge = footer()->getChildByTag(UILayer::UNLOCK_BADGE_TAG);
  auto* shop = button("SpartBtn");
  // The badge ends flush with the button's right edge, its centre plus half its width: a button
  // 200 wide at x 320 would put that at 420.
  EXPECT_FLOAT_EQ(badge->getBoundingBox().getMaxX(), shop->getPositionX() + shop->getContentSize().width / 2);
  footer()->showGameBtn();
  EXPECT_EQ(footer()->getChildByTag(UILayer::UNLOCK_BADGE_TAG), nullptr);

  footer()->showMobBadge();
  EXPECT_NE(footer()->getChildByTag(UILayer::MOB_BADGE_TAG), nullptr);
  footer()->removeMobBadge();
  EXPECT_EQ(footer()->getChildByTag(UILayer::MOB_BADGE_TAG), nullptr);
}

TEST_F(UILayerTest, AWindowsOverlaySwallowsTouchesOnTheFooter) {
  loadSave("office-quiet.plist");
  run(ShopScene::createScene());
  // The second 193 is the tag by which the overlay is removed below.
  screenLayer()->addChild(ModalLayer::create(), 193, 193);
  engine::Node* before = screenLayer();
  tap(footerPath("GameBtn"));
  EXPECT_EQ(screenLayer(), before);
  screenLayer()->removeChildByTag(193);
  // The same tap now switches, which shows that the overlay had stopped it and not a disabled
  // button.
  tap(footerPath("GameBtn"));
  EXPECT_EQ(screenLayer()->getName(), "GameScene");
}

}  // namespace
