// From the splash to the office: the splash's 1.5 s, the loading bar's five one-second steps,
// the opening on the very first start only (saved as seen before it plays), then the office.
#include "engine/base/Plist.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "scenes/main/GameScene.h"
#include "scenes/start/LoadingScene.h"
#include "scenes/start/OpeningScene.h"
#include "scenes/start/SplashScene.h"
#include "tests/support/ScreenTest.h"

namespace {

class StartScenesTest : public screen_test::ScreenTest {
 protected:
  float barPercent() const {
    auto* loading = screen<LoadingScene>();
    auto* bar = loading ? loading->getChildByTag<engine::ProgressBar>(LoadingScene::BAR_TAG) : nullptr;
    return bar ? bar->getPercentage() : -1;
  }
  std::string screenName() const { return screenLayer() ? screenLayer()->getName() : ""; }
};

TEST_F(StartScenesTest, TheLoadingBarFillsInFiveStepsThenTheOfficeStarts) {
  loadSave("office-quiet.plist");
  run(LoadingScene::createScene());
  const struct {
    double at;  // seconds since the loading scene started
    float percent;
  } cases[] = {{0.9, 0}, {1.35, 20}, {2.35, 40}, {3.35, 60}, {4.35, 80}, {5.35, 100}, {5.9, 100}};
  double now = 1.0 / 60;
  for (const auto& c : cases) {
    step(c.at - now);
    now = c.at;
    EXPECT_FLOAT_EQ(barPercent(), c.percent) << c.at;
    EXPECT_EQ(screenName(), "LoadingScene") << c.at;
  }
  step(0.15);  // the step at 6 s finds the bar full
  EXPECT_EQ(screenName(), "GameScene");
  EXPECT_EQ(host().callsOf("sendView").front().args[0], NativeArg(std::string("LoadingScene")));
}

TEST_F(StartScenesTest, TheFirstStartPlaysTheOpeningSavedAsSeenBeforeItPlays) {
  run(SplashScene::createScene());
  step(1.4);
  EXPECT_EQ(screenName(), "SplashScene");
  step(0.7);  // the fade of 0.5 s has handed over
  EXPECT_EQ(screenName(), "LoadingScene");
  int waited = 0;
  while (screenName() == "LoadingScene" && waited++ < 7 * 60) frames(1);
  ASSERT_EQ(screenName(), "OpeningScene");
  DataManager::waitForSaves();  // the save is written on its own thread
  auto saved = engine::Plist::readFile(DataManager::getSavePath());
  ASSERT_TRUE(saved && saved->isDictionary());
  EXPECT_EQ(saved->dict().at("_opFlg").asInt(), 1);
  step(12.9);  // 3 s, 8 s and 2 s: the office comes 13 s after the opening began
  EXPECT_EQ(screenName(), "OpeningScene");
  step(0.2);
  EXPECT_EQ(screenName(), "GameScene");
}

TEST_F(StartScenesTest, ALaterStartGoesFromTheLoadingBarStraightToTheOffice) {
  loadSave("office-quiet.plist");
  run(SplashScene::createScene());
  step(8.2);
  EXPECT_EQ(screenName(), "GameScene");
}

TEST_F(StartScenesTest, TheOpeningTextEndsOneHundredPointsAboveTheBottom) {
  run(OpeningScene::createScene());
  auto* story = screenLayer()->getChildByTag(OpeningScene::STORY_TAG);
  ASSERT_NE(story, nullptr);
  EXPECT_FLOAT_EQ(story->getBoundingBox().getMaxY(), 1136);
  step(11.5);
  EXPECT_FLOAT_EQ(story->getBoundingBox().getMinY(), 100);
  EXPECT_FLOAT_EQ(story->getBoundingBox().getMidX(), 320);
}

}  // namespace
