// The intruder: when he comes and goes with the once-a-second check, one tap drives him off for
// 100 seconds of income (at least 100 yen), left alone he takes two hours of it, his music, his
// notification and his arrow during the tutorial.
#include "audio/AudioManager.h"
#include "scenes/main/MobCharacter.h"
#include "scenes/shop/ShopScene.h"
#include "tests/scenes/main/OfficeTestSupport.h"

namespace {

using office_test::OfficeTest;

class MobTest : public OfficeTest {
 protected:
  // The office of a finished tutorial whose last intruder was due `ago` seconds before now.
  template <class Prepare>
  void enterWithIntruderDue(std::int64_t ago, Prepare prepare) {
    enterOffice([&](DataManager& data) {
      clock().set(screen_test::kStart - ago);
      data.initImpedimentTime();
      clock().set(screen_test::kStart);
      prepare(data);
    });
  }
  MobCharacter* mob() const { return dynamic_cast<MobCharacter*>(child(GameScene::MOB_TAG)); }
  // The office with an intruder come a second ago, debtor 1 earning half a yen a second.
  MobCharacter* enterWithIntruderPresent() {
    enterWithIntruderDue(14400, [](DataManager& data) { data.setAreaUnlock(1); });
    step(1.0);
    return mob();
  }
  std::string caption() const {
    auto* label = dynamic_cast<engine::Label*>(child(192));
    return label ? label->getString() : "";
  }
};

TEST_F(MobTest, HeComesAtTheFirstCheckAfterHeIsDueWithHisMusicAndTheNextOnesNotification) {
  AudioManager::getInstance()->playBgm("bgm/main.mp3");
  enterWithIntruderDue(14400, [](DataManager&) {});
  EXPECT_EQ(mob(), nullptr);
  step(1.0);
  ASSERT_NE(mob(), nullptr);
  EXPECT_EQ(AudioManager::getInstance()->getCurrentBgm(), "bgm/impediment.mp3");
  EXPECT_EQ(dm().getImpedimentTime(), screen_test::kStart);  // his due time
  const auto set = host().callsOf("setLocalNotification");
  ASSERT_FALSE(set.empty());
  EXPECT_EQ(std::get<std::string>(set.back().args[0]), "凶恶犯出现中！请迅速击退。");
  EXPECT_EQ(std::get<int>(set.back().args[2]), 1);
  const int interval = std::get<int>(set.back().args[1]);
  EXPECT_GE(interval, 14398);  // until the next one is due
  EXPECT_LE(interval, 14400);
  EXPECT_EQ(host().callsOf("cancelLocalNotification").back().args[0], NativeArg(1));
  // He walks in from beyond the left edge and taunts in the middle.
  EXPECT_LT(mob()->getPositionX(), 0);
  step(5.5);
  EXPECT_FLOAT_EQ(mob()->getPositionX(), 320 - 100);
}

TEST_F(MobTest, OneTapDrivesHimOffForAHundredSecondsOfIncomeAtLeastAHundredYen) {
  const struct {
    int debtor, loans;
    Money reward;
  } cases[] = {{0, 3, 100}, {1, 25, 1250}};  // 0.3 and 12.5 yen a second
  for (const auto& c : cases) {
    enterWithIntruderDue(14400, [&](DataManager& data) {
      data.setAreaUnlock(c.debtor);
      while (data.getAreaNum(c.debtor) < c.loans) data.addAreaNum(c.debtor);
    });
    step(4);
    ASSERT_NE(mob(), nullptr);
    const Money before = dm().getCurrentMoney();
    // Two taps: only the first counts, even while he is still there.
    tap(mob());
    tap(mob());
    // The reward, and the income of the four frames the taps took (under a yen at these rates).
    EXPECT_GE(dm().getCurrentMoney() - before, c.reward) << c.reward;
    EXPECT_LE(dm().getCurrentMoney() - before, c.reward + 1) << c.reward;
    EXPECT_EQ(dm().getImpedimentCrushNum(), 1);
    EXPECT_EQ(dm().getImpedimentState(), 0);
    EXPECT_NE(child(GameScene::CAR_TAG), nullptr);
    step(1.7);
    EXPECT_EQ(caption(), std::to_string(c.reward) + "円回收成功");
    step(2.0);  // 3.7 s after the tap he is gone; the banner has brought the normal music back
    EXPECT_EQ(mob(), nullptr);
    EXPECT_EQ(AudioManager::getInstance()->getCurrentBgm(), "bgm/main.mp3");
  }
}

TEST_F(MobTest, LeftAloneForTwoHoursHeTakesTheFullAmountEvenFromLessMoney) {
  enterWithIntruderDue(14400, [](DataManager& data) {
    data.setAreaUnlock(1);  // 0.5 yen a second: two hours are 3600 yen
    data.addCurrentMoney(10);
  });
  step(1.0);
  ASSERT_NE(mob(), nullptr);
  clock().advance(7200);
  step(1.0);
  EXPECT_EQ(caption(), "3600円被夺走了");
  EXPECT_EQ(dm().getCurrentMoney(), 0u);
  EXPECT_EQ(dm().getImpedimentState(), 0);
  EXPECT_EQ(dm().getImpedimentTotalMoney(), 3600u);
  tap(mob());  // leaving, he can no longer be driven off
  EXPECT_EQ(dm().getImpedimentCrushNum(), 0);
  step(2.2);
  EXPECT_EQ(mob(), nullptr);
  EXPECT_EQ(AudioManager::getInstance()->getCurrentBgm(), "bgm/main.mp3");
}

TEST_F(MobTest, DueLongAgoHeComesAndLeavesWithHisTheftAtTheSameCheck) {
  // His due time moves on by exactly four hours, which still lies two hours and more back.
  enterWithIntruderDue(14400 + 7201, [](DataManager& data) { data.setAreaUnlock(1); });
  step(1.0);
  EXPECT_EQ(dm().getImpedimentTime(), screen_test::kStart - 7201);
  EXPECT_EQ(caption(), "3600円被夺走了");
  EXPECT_EQ(dm().getImpedimentState(), 0);
}

// The game left while he is there and back more than two hours later: the credit for the
// absence has taken his theft and cleared his state, so he leaves without paying a reward to a
// tap, without a second theft, and the normal music comes back.
TEST_F(MobTest, AnIntruderTheAbsenceHasChargedLeavesWithoutRewardOrTheft) {
  for (const bool tapped : {true, false}) {
    SCOPED_TRACE(tapped ? "tapped at once" : "left alone");
    ASSERT_NE(enterWithIntruderPresent(), nullptr);
    dm().save();
    clock().advance(7300);
    dm().load();
    dm().addSleepMoney();
    ASSERT_EQ(dm().getImpedimentState(), 0);
    const Money after = dm().getCurrentMoney();
    const Money stolen = dm().getImpedimentTotalMoney();
    audio().clear();
    if (tapped) tap(mob());
    step(2.2);
    EXPECT_EQ(mob(), nullptr);
    EXPECT_EQ(dm().getImpedimentCrushNum(), 0);
    EXPECT_EQ(dm().getImpedimentTotalMoney(), stolen);
    EXPECT_LE(dm().getCurrentMoney() - after, 2u);  // the income of those seconds only
    EXPECT_EQ(effectCount("se/cutin_failed.wav") + effectCount("se/cutin_success.mp3"), 0);
    EXPECT_EQ(AudioManager::getInstance()->getCurrentBgm(), "bgm/main.mp3");
  }
}

// The player goes to the shop right after driving him off, or while he leaves with his theft:
// his music does not follow the player there for good.
TEST_F(MobTest, LeavingTheOfficeWhileHeGoesBringsTheNormalMusicBack) {
  for (const bool drivenOff : {true, false}) {
    SCOPED_TRACE(drivenOff ? "driven off" : "gone with his theft");
    ASSERT_NE(enterWithIntruderPresent(), nullptr);
    if (drivenOff) {
      tap(mob());
    } else {
      clock().advance(7200);
      step(1.0);
      ASSERT_EQ(caption(), "3600円被夺走了");
    }
    step(0.5);
    ASSERT_EQ(AudioManager::getInstance()->getCurrentBgm(), "bgm/impediment.mp3");
    run(ShopScene::createScene());
    step(4.0);
    EXPECT_EQ(AudioManager::getInstance()->getCurrentBgm(), "bgm/main.mp3");
    EXPECT_EQ(audio().currentMusic(), "bgm/main.mp3");
  }
}

// A schedule far behind the clock does not take a theft at every check: a save without one
// starts it now, and the visits already over are settled at once under one banner.
TEST_F(MobTest, AScheduleFarBehindTakesOneTheftForAllVisitsOver) {
  const struct {
    const char* name;
    std::int64_t ago;  // the schedule's time before now; the epoch itself when never set
    Money stolen;
    bool present;  // the newest visit is under way
  } cases[] = {
      {"a save without a schedule", screen_test::kStart, 0, false},
      {"ten visits behind, the tenth under way", 10 * 14400 + 100, 9 * 3600, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enterWithIntruderDue(c.ago, [](DataManager& data) {
      data.setAreaUnlock(1);  // half a yen a second: a theft is 3600 yen
      data.addCurrentMoney(100000);
    });
    audio().clear();
    const Money before = dm().getCurrentMoney();
    step(20.0);
    EXPECT_EQ(dm().getImpedimentTotalMoney(), c.stolen);
    EXPECT_EQ(effectCount("se/cutin_failed.wav"), c.stolen ? 1 : 0);
    EXPECT_EQ(dm().getCurrentMoney() + c.stolen - before, 10u);  // twenty seconds of income
    EXPECT_EQ(mob() != nullptr, c.present);
    // His arrival, or the first check, where the schedule started.
    EXPECT_EQ(dm().getImpedimentTime(), c.present ? screen_test::kStart - 100 : screen_test::kStart + 1);
  }
}

TEST_F(MobTest, TheMusicOfABoostAnIntruderAndNormalPlayWithTheMusicOff) {
  AudioManager* music = AudioManager::getInstance();
  music->playBgm("bgm/main.mp3");
  music->setBgm(0);
  enterWithIntruderDue(14400, [](DataManager& data) {
    data.setFeverTimeFlg(true);
    data.setFeverTime(60);
  });
  audio().clear();
  step(1.0);  // the boost starts first, then the intruder comes
  ASSERT_NE(mob(), nullptr);
  EXPECT_EQ(music->getCurrentBgm(), "bgm/impediment.mp3");
  tap(mob());
  step(4);
  // Gone during the boost: the normal music is asked for, and a running boost answers with its own.
  EXPECT_EQ(music->getCurrentBgm(), "bgm/fever.mp3");
  for (const auto& c : audio().calls()) EXPECT_NE(c.op, "playBackgroundMusic") << c.path;
  music->setBgm(1);
  EXPECT_EQ(audio().currentMusic(), "bgm/fever.mp3");
}

TEST_F(MobTest, TheTutorialsIntruderComesAtOnceWithABlinkingArrowThatGoesWithHim) {
  DataManager::resetForTests();
  while (dm().getTutorialState() < 5) dm().addTutorialState();
  dm().setAreaUnlock(0);
  run(GameScene::createScene());
  ASSERT_NE(mob(), nullptr);
  EXPECT_EQ(dm().getImpedimentTime(), clock().now());  // his due time is now
  engine::Node* arrow = child(GameScene::ARROW_TAG);
  ASSERT_NE(arrow, nullptr);
  step(5.5);
  EXPECT_FLOAT_EQ(arrow->getPositionX(), 320 - 130);
  tap(mob());
  EXPECT_EQ(child(GameScene::ARROW_TAG), nullptr);
  EXPECT_EQ(dm().getTutorialState(), 5);
  step(3.4);  // the collection banner ends: the step is complete
  EXPECT_EQ(dm().getTutorialState(), 6);
}

}  // namespace
