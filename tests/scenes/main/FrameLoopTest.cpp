// The office's frame loop and its set-up: the door-event clock, the intruder's once-a-second
// check, the login bonus on entry, the reminder notification and the full-screen ad's spacing.
#include "engine/scene/Layer.h"
#include "scenes/common/HeaderLayer.h"
#include "state/LoginBonus.h"
#include "tests/scenes/main/OfficeTestSupport.h"

namespace {

using office_test::OfficeTest;

class FrameLoopTest : public OfficeTest {
 protected:
  bool doorUp() const { return child(GameScene::SHUTTER_TAG) != nullptr; }
  int hostCalls(const std::string& method) const { return static_cast<int>(host().callsOf(method).size()); }
};

TEST_F(FrameLoopTest, TheDoorEventComesAfterSixtySecondsOfFreePlay) {
  enterOffice();
  step(59.5);
  EXPECT_FALSE(doorUp());
  step(0.5);
  ASSERT_TRUE(doorUp());
  EXPECT_TRUE(dm().getShutterFlg());
  EXPECT_EQ(child(HeaderLayer::TAG)->getChildByTag(HeaderLayer::MONEY_TAG)->getColor(), engine::Color3B::RED);
}

TEST_F(FrameLoopTest, TheDoorClockStandsStillDuringAStoryAndMostOfTheTutorial) {
  const struct {
    const char* name;
    int tutorial;  // state reached from a new game; 15 from the finished save
    bool story;
    bool door;
  } cases[] = {{"free play", 15, false, true},
               {"a story playing", 15, true, false},
               {"tutorial step 3", 3, false, false},
               {"tutorial step 9", 9, false, true}};
  for (const auto& c : cases) {
    if (c.tutorial == 15) {
      enterOffice();
    } else {
      DataManager::resetForTests();
      while (dm().getTutorialState() < c.tutorial) dm().addTutorialState();
      dm().setAreaUnlock(0);
      dm().setAreaUnlock(1);
      run(GameScene::createScene());
    }
    // A story stands in for whatever covers the office at tag 194.
    if (c.story) office()->addChild(engine::Layer::create(), GameScene::SCENARIO_TAG, GameScene::SCENARIO_TAG);
    step(61);
    EXPECT_EQ(doorUp(), c.door) << c.name;
  }
}

TEST_F(FrameLoopTest, AfterADoorEventItsOutcomeShowsAndTheClockStartsAgain) {
  enterOffice();
  step(58.7);
  tapTelephone(37);  // a combo running when the door comes, 60 s after entry
  step(0.1);
  ASSERT_TRUE(doorUp());
  const Money before = dm().getCurrentMoney();
  for (int k = 0; k < 30; ++k) tapAt(engine::Vec2(320, 600));
  step(0.3);  // the door leaves; the next free frame shows the outcome
  EXPECT_FALSE(doorUp());
  EXPECT_FALSE(dm().getShutterFlg());
  EXPECT_EQ(dm().getCurrentMoney() - before, 100u);  // no income yet: the least payout
  EXPECT_NE(child(191), nullptr);
  EXPECT_EQ(office()->getTapCount(), 37);  // the combo is back
  EXPECT_EQ(child(HeaderLayer::TAG)->getChildByTag(HeaderLayer::MONEY_TAG)->getColor(), engine::Color3B::BLACK);
  EXPECT_EQ(dm().getShutterSuccessNum(), 1);
  step(59.5);
  EXPECT_FALSE(doorUp());
  step(1.0);
  EXPECT_TRUE(doorUp());
}

TEST_F(FrameLoopTest, TheIntruderCheckComesOnceASecondCarryingItsFraction) {
  // The intruder falls due 2 s after the start. The office's first frame is 1/60 s; then frames
  // of 0.75 s bring checks at frames 2, 3 and 4 (1.52 s, 2.27 s, 3.02 s) because the fraction of
  // a second carries over; without it the second check would wait until frame 4.
  clock().set(screen_test::kStart + 2 - 14400);
  loadSave("office-quiet.plist");
  dm().initImpedimentTime();
  clock().set(screen_test::kStart);
  run(GameScene::createScene());
  frames(1, 0.75f);
  frames(1, 0.75f);
  EXPECT_EQ(child(GameScene::MOB_TAG), nullptr);  // checked at 1.52 s: not due yet
  frames(1, 0.75f);
  EXPECT_NE(child(GameScene::MOB_TAG), nullptr);
  EXPECT_EQ(dm().getImpedimentState(), 1);
  EXPECT_EQ(dm().getImpedimentTime(), screen_test::kStart + 2);  // his due time
}

TEST_F(FrameLoopTest, NoIntruderComesByTheClockDuringTheTutorial) {
  dm().addTutorialState();  // the tapping step; the intruder was due long ago
  run(GameScene::createScene());
  tapNamed(window(), "OkBtn");
  step(3);
  EXPECT_EQ(child(GameScene::MOB_TAG), nullptr);
  EXPECT_EQ(dm().getImpedimentState(), 0);
}

TEST_F(FrameLoopTest, TheLoginBonusIsGivenOnEntryOnlyAfterTheTutorial) {
  for (const bool tutorial : {false, true}) {
    DataManager::resetForTests();
    clock().set(screen_test::kStart + 86400);  // the day after the saved bonus
    if (!tutorial) loadSave("office-quiet.plist");
    auto bonusDue = [] { return LoginBonus::getInstance()->isLoginBonus(DataManager::getInstance()->getLastLoginBonusTime()); };
    ASSERT_TRUE(bonusDue());
    run(GameScene::createScene());
    EXPECT_EQ(bonusDue(), tutorial) << tutorial;
    EXPECT_EQ(window() && findText(window(), "登陆奖励"), !tutorial) << tutorial;
  }
}

TEST_F(FrameLoopTest, EveryEntryMovesTheAbsenceReminderToFourDaysLater) {
  enterOffice();
  enterOffice();
  const auto set = host().callsOf("setLocalNotification");
  ASSERT_EQ(set.size(), 2u);
  for (const auto& call : set) {
    EXPECT_EQ(std::get<std::string>(call.args[0]), "休息完了吗？差不多要在事务所露脸了吧？");
    EXPECT_EQ(std::get<int>(call.args[1]), 345600);
    EXPECT_EQ(std::get<int>(call.args[2]), 2);
  }
  EXPECT_EQ(hostCalls("cancelLocalNotification"), 2);
}

TEST_F(FrameLoopTest, TheFullScreenAdComesAtMostEveryTwoMinutes) {
  const struct {
    int secondsAfterLaunch;
    bool shown;
  } cases[] = {{100, false}, {130, true}};
  for (const auto& c : cases) {
    DataManager::resetForTests();  // the ad timer starts with the state, at launch
    clock().advance(c.secondsAfterLaunch);
    loadSave("office-quiet.plist");
    run(GameScene::createScene());
    host().calls.clear();
    step(3.1);
    EXPECT_EQ(hostCalls("adMobShowInter"), c.shown ? 1 : 0) << c.secondsAfterLaunch;
  }
}

}  // namespace
