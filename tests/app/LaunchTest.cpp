// The launch sequence and the background and foreground hooks of the application delegate.
#include "app/AppDelegate.h"
#include "audio/AudioManager.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/start/SplashScene.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ScreenTest.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

class LaunchTest : public screen_test::ScreenTest {
 protected:
  void launch() {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    // The sounds are preloaded one a frame from the second frame on.
    frames(12);
  }
  bool adOp(const std::string& op) const {
    return std::find(ads().ops.begin(), ads().ops.end(), op) != ads().ops.end();
  }
  AppDelegate app_;
};

TEST_F(LaunchTest, AFirstLaunchSetsUpEverythingAndShowsTheSplash) {
  launch();
  auto* director = engine::Director::getInstance();
  EXPECT_EQ(director->getDesignResolutionSize(), engine::Size(640, 1136));
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
  ASSERT_NE(screen<SplashScene>(), nullptr);

  // Volumes first, then the three pieces of music and the seven effects in their order.
  std::vector<std::string> preloads;
  for (const auto& c : audio().calls())
    if (c.op == "preloadBackgroundMusic" || c.op == "preloadEffect") preloads.push_back(c.path);
  const std::vector<std::string> expected = {"bgm/main.mp3",         "bgm/impediment.mp3", "bgm/fever.mp3",
                                             "se/click.mp3",         "se/collect.wav",     "se/cutin_failed.wav",
                                             "se/cutin_success.mp3", "se/door_tap.mp3",    "se/error.wav",
                                             "se/register_click.mp3"};
  EXPECT_EQ(preloads, expected);
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.3f);
  EXPECT_EQ(AudioManager::getInstance()->getCurrentBgm(), "bgm/main.mp3");

  // No save: the defaults, nothing credited.
  EXPECT_EQ(dm().getCurrentMoney(), 0u);
  EXPECT_EQ(dm().getTapLv(), 1);
  EXPECT_TRUE(dm().isOp());

  // Not in review mode: the icon ad is made hidden and the interstitial readied; both inline
  // spots are announced.
  const auto& ops = ads().ops;
  const auto at = [&](const std::string& prefix) {
    return std::find_if(ops.begin(), ops.end(), [&](const std::string& op) { return op.rfind(prefix, 0) == 0; });
  };
  ASSERT_NE(at("createIconLoader"), ops.end());
  ASSERT_NE(at("hideIconView"), ops.end());
  ASSERT_NE(at("createInterstitial"), ops.end());
  EXPECT_LT(at("createIconLoader"), at("hideIconView"));
  EXPECT_LT(at("hideIconView"), at("createInterstitial"));
  EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const std::string& op) { return op.rfind("registerSpotInline", 0) == 0; }),
            2);
}

TEST_F(LaunchTest, TheTimeAwayIsCreditedOnReturnExactly) {
  // Two debtors earning 0.1 + 0.5 a second, no boost, no intruder due for four hours.
  loadSave("office-quiet.plist");
  dm().setAreaUnlock(0);
  dm().setAreaUnlock(1);
  dm().initImpedimentTime();
  dm().save();
  launch();
  const struct {
    const char* name;
    std::int64_t away;
    Money credited;
  } cases[] = {{"ten minutes", 600, 360}, {"the same second", 0, 0}, {"a clock set back", -600, 0}};
  for (const auto& c : cases) {
    const Money before = dm().getCurrentMoney();
    app_.applicationDidEnterBackground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimationStopped());
    clock().set(clock().now() + c.away);
    app_.applicationWillEnterForeground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimationStopped());
    EXPECT_EQ(dm().getCurrentMoney() - before, c.credited) << c.name;
    EXPECT_EQ(dm().getAreaNum(1), 1) << c.name;  // the reloaded state is the saved one
    if (c.away < 0) clock().set(clock().now() - c.away + 1);
  }
}

// With the disk full or the folder read-only the save on leaving fails; coming back must not
// read the older file over the play since then. The absence is credited as usual and the save
// is tried again, and it succeeds once the folder can be written again.
TEST_F(LaunchTest, AFailedSaveKeepsThePlayInMemoryOnReturn) {
  loadSave("office-quiet.plist");
  dm().setAreaUnlock(0);
  dm().setAreaUnlock(1);  // 0.6 yen a second
  dm().initImpedimentTime();
  dm().save();
  launch();
  const Money start = dm().getCurrentMoney();
  for (int k = 0; k < 20; ++k) {  // twenty taps since the last save
    dm().addTotalTaped();
    dm().addCurrentMoney(1);
  }
  auto full = std::make_unique<test_support::FailingWrites>();  // the file cannot be written

  app_.applicationDidEnterBackground();
  EXPECT_TRUE(dm().isLastSaveFailed());
  clock().set(clock().now() + 600);
  const auto saves = [this] { return std::count(logLines().begin(), logLines().end(), "save"); };
  const auto savesBefore = saves();
  app_.applicationWillEnterForeground();

  EXPECT_EQ(dm().getTotalTaped(), 20u);
  EXPECT_EQ(dm().getCurrentMoney(), start + 20 + 360);
  EXPECT_EQ(saves(), savesBefore + 1);  // tried again
  // The report of the absence counts from the failed save, the moment the player left.
  EXPECT_EQ(dm().getAbsenceReport().away, 600);
  EXPECT_EQ(dm().getAbsenceReport().credited, 360u);
  EXPECT_TRUE(loggedContaining("the last save failed"));

  full.reset();
  app_.applicationDidEnterBackground();
  EXPECT_FALSE(dm().isLastSaveFailed());
  DataManager::resetForTests();
  dm().load();
  EXPECT_EQ(dm().getTotalTaped(), 20u);
  EXPECT_EQ(dm().getCurrentMoney(), start + 20 + 360);
}

}  // namespace
