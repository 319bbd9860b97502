// Tapping the telephone: combo multipliers, the combo's end, the tap medals, the floating amount,
// the dimming of the button and the tutorial's tapping step.
#include "engine/scene/CharMapLabel.h"
#include "scenes/common/CutIn.h"
#include "tests/scenes/main/OfficeTestSupport.h"

namespace {

using office_test::OfficeTest;

class TapTest : public OfficeTest {};

TEST_F(TapTest, EveryTwentiethTapOfAComboPaysTheComboTimesTheTapUpToThreeHundred) {
  enterOffice();
  // Tap level 1: a tap is worth 1 yen; the taps of one combo follow each other within a second.
  const struct {
    int tap;
    Money paid;
  } cases[] = {{1, 1}, {19, 1}, {20, 20}, {21, 1}, {40, 40}, {299, 1}, {300, 300}, {320, 300}};
  int done = 0;
  for (const auto& c : cases) {
    tapTelephone(c.tap - 1 - done);
    const Money before = dm().getCurrentMoney();
    tapTelephone(1);
    done = c.tap;
    EXPECT_EQ(dm().getCurrentMoney() - before, c.paid) << "tap " << c.tap;
    EXPECT_EQ(office()->getTapCount(), c.tap);
  }
  EXPECT_EQ(dm().getTotalTaped(), 320u);
}

TEST_F(TapTest, TheComboEndsASecondAfterItsLastTapWhileALoneTapWaitsForItsSecond) {
  enterOffice();
  tapTelephone(1);
  EXPECT_EQ(child(GameScene::COMBO_TAG), nullptr);  // a lone tap shows no counter
  step(120);
  EXPECT_EQ(office()->getTapCount(), 1);  // and arms no end: the next tap, however late, makes 2
  tapTelephone(1);
  auto* number = dynamic_cast<engine::CharMapLabel*>(child(GameScene::COMBO_TAG)->getChildByTag(GameScene::COMBO_NUMBER_TAG));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getString(), "2");
  step(0.95);
  EXPECT_NE(child(GameScene::COMBO_TAG), nullptr);
  step(0.1);
  EXPECT_EQ(child(GameScene::COMBO_TAG), nullptr);
  EXPECT_EQ(office()->getTapCount(), 0);
}

TEST_F(TapTest, TheButtonLightsUpWhileTappedAndDimsASecondAfterwards) {
  enterOffice();
  engine::Node* button = node(office_test::kTapButton);
  EXPECT_EQ(button->getOpacity(), 90);
  tapTelephone(1);
  EXPECT_EQ(button->getOpacity(), 255);
  step(1.35);
  EXPECT_EQ(button->getOpacity(), 90);
}

TEST_F(TapTest, TheAmountFloatsUpFromTheTelephoneAndGoes) {
  enterOffice();
  tapTelephone(1);
  auto* label = dynamic_cast<engine::Label*>(child(GameScene::TAP_POINT_TAG));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "+1");
  step(0.8);
  EXPECT_EQ(child(GameScene::TAP_POINT_TAG), nullptr);
}

TEST_F(TapTest, OnlyTheLastTapMedalCheckDecidesTheCutIn) {
  // Tap level 5 is worth 100,000 a tap; with the x5 boost 500,000, which checks medals 15 and 16.
  const struct {
    const char* name;
    bool boost;
    std::vector<int> held;
    bool cutIn;
  } cases[] = {{"15 only, new", false, {}, true},
               {"15 held", false, {15}, false},
               {"15 and 16 new", true, {}, true},
               {"15 new, 16 held and checked last", true, {16}, false},
               {"15 held, 16 new", true, {15}, true}};
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) {
      for (int k = 0; k < 4; ++k) data.addTapLv();
      if (c.boost) {
        data.setFeverTimeFlg(true);
        data.setFeverTime(60);
      }
      for (int medal : c.held) data.setAchivement(medal);
    });
    tapTelephone(1);
    EXPECT_TRUE(dm().isAchivementFlg(15)) << c.name;
    EXPECT_EQ(dm().isAchivementFlg(16), c.boost || c.held == std::vector<int>{16}) << c.name;
    EXPECT_EQ(child(CutIn::MEDAL_TAG) != nullptr, c.cutIn) << c.name;
  }
}

TEST_F(TapTest, CombosOfFiftyAHundredAndTwoHundredEarnTheirMedals) {
  enterOffice();
  tapTelephone(49);
  EXPECT_FALSE(dm().isAchivementFlg(0));
  tapTelephone(1);
  EXPECT_TRUE(dm().isAchivementFlg(0));
  EXPECT_NE(child(CutIn::MEDAL_TAG), nullptr);
  tapTelephone(50);
  EXPECT_TRUE(dm().isAchivementFlg(1));
  EXPECT_FALSE(dm().isAchivementFlg(2));
}

TEST_F(TapTest, TheTwentiethTapCelebratesWithACommentOnlyAfterTheTutorial) {
  for (const bool tutorial : {false, true}) {
    if (tutorial) {
      // The lending step of a new game, its window closed; debtor 0 lent to already.
      DataManager::resetForTests();
      dm().addTutorialState();
      dm().addTutorialState();
      dm().setAreaUnlock(0);
      run(GameScene::createScene());
      tapNamed(window(), "OkBtn");
    } else {
      enterOffice([](DataManager& data) { data.setAreaUnlock(0); });
    }
    step(0.1);  // a figure of debtor 0 is on its way, so one flies off at the bonus
    tapTelephone(20);
    EXPECT_EQ(child(GameScene::COMMENT_TEXT_TAG) != nullptr, !tutorial) << tutorial;
    ASSERT_NE(child(GameScene::COMBO_TAG), nullptr);
    EXPECT_NE(child(GameScene::COMBO_TAG)->getChildByTag(GameScene::COMBO_BONUS_TAG), nullptr) << tutorial;
    EXPECT_NE(child(GameScene::TAP_EFFECT_TAG), nullptr) << tutorial;
  }
}

TEST_F(TapTest, TheFifteenthTapOfTheTutorialsTappingStepCompletesIt) {
  run(GameScene::createScene());
  // A new game: the first story plays; skip it, then the telephone step is staged.
  tap("GameScene/194/SkipMenu/SkipBtn");
  step(0.5);
  ASSERT_EQ(dm().getTutorialState(), 1);
  tapNamed(window(), "OkBtn");  // closing the window does not complete the step
  EXPECT_EQ(dm().getTutorialState(), 1);
  tapTelephone(14);
  EXPECT_EQ(dm().getTutorialState(), 1);
  tapTelephone(1);
  EXPECT_EQ(dm().getTutorialState(), 2);
  step(0.3);  // the next step, lending to debtor 0, is staged
  EXPECT_NE(window(), nullptr);
}

}  // namespace
