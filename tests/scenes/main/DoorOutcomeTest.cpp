// The door event's outcome in the office: the payout of 50 seconds of income (at least 100
// yen), the banners, the combo back after a success only, the door medals, the counter's colour.
#include "scenes/common/CutIn.h"
#include "scenes/common/HeaderLayer.h"
#include "tests/scenes/main/OfficeTestSupport.h"

namespace {

using office_test::OfficeTest;

class DoorOutcomeTest : public OfficeTest {
 protected:
  // The office with the given debtors' loans; then the door event as the frame loop starts it.
  void startDoor(std::vector<std::pair<int, int>> loans, bool boost = false) {
    enterOffice([&](DataManager& data) {
      for (auto [i, n] : loans) {
        data.setAreaUnlock(i);
        while (data.getAreaNum(i) < n) data.addAreaNum(i);
      }
      if (boost) {
        data.setFeverTimeFlg(true);
        data.setFeverTime(90);  // still running when the door comes
      }
    });
    step(59.9);
    ASSERT_EQ(child(GameScene::SHUTTER_TAG), nullptr);
    step(0.1);
    ASSERT_NE(child(GameScene::SHUTTER_TAG), nullptr);
  }
  void breakDoor() {
    for (int k = 0; k < 30; ++k) tapAt(engine::Vec2(320, 600));
    step(0.3);
  }
  std::string caption() const {
    auto* label = dynamic_cast<engine::Label*>(child(CutIn::CAPTION_TAG));
    return label ? label->getString() : "";
  }
};

TEST_F(DoorOutcomeTest, ABrokenDoorPaysFiftySecondsOfIncomeAtLeastAHundredYen) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> loans;
    bool boost;
    Money payout;
  } cases[] = {{"1.5 a second", {{1, 3}}, false, 100},
               {"123.5 a second", {{1, 3}, {2, 1}, {4, 1}, {5, 2}}, false, 6175},
               {"123.5 a second boosted x5", {{1, 3}, {2, 1}, {4, 1}, {5, 2}}, true, 30875}};
  for (const auto& c : cases) {
    startDoor(c.loans, c.boost);
    const Money before = dm().getCurrentMoney();
    breakDoor();
    // The payout, and the income of the few frames after the door has gone.
    const Money gained = dm().getCurrentMoney() - before;
    EXPECT_GE(gained, c.payout) << c.name;
    EXPECT_LE(gained - c.payout, static_cast<Money>(dm().getTotalPointSecond() * 0.3) + 1) << c.name;
    EXPECT_EQ(caption(), std::to_string(c.payout) + "円get&点击继续") << c.name;
    EXPECT_EQ(frameOf(child(CutIn::BANNER_TAG)), "cut_00.png") << c.name;
  }
}

TEST_F(DoorOutcomeTest, WhileTheDoorIsUpNoIncomeIsEarnedAndTheCounterIsRed) {
  startDoor({{1, 20}});  // 10 yen a second
  const Money before = dm().getCurrentMoney();
  auto* counter = child(HeaderLayer::TAG)->getChildByTag(HeaderLayer::MONEY_TAG);
  EXPECT_EQ(counter->getColor(), engine::Color3B::RED);
  step(10);
  EXPECT_EQ(dm().getCurrentMoney(), before);
  step(20.5);  // time runs out: nothing paid, the failure banner, the counter black again
  EXPECT_EQ(child(GameScene::SHUTTER_TAG), nullptr);
  EXPECT_EQ(frameOf(child(CutIn::BANNER_TAG)), "cut_01.png");
  EXPECT_EQ(child(CutIn::CAPTION_TAG), nullptr);
  EXPECT_EQ(counter->getColor(), engine::Color3B::BLACK);
  EXPECT_EQ(dm().getShutterSuccessNum(), 0);
  const Money after = dm().getCurrentMoney();
  step(1);  // income runs again
  EXPECT_EQ(dm().getCurrentMoney() - after, 10u);
}

TEST_F(DoorOutcomeTest, TheComboComesBackAfterASuccessOnly) {
  for (const bool success : {true, false}) {
    enterOffice();
    step(58.7);
    tapTelephone(37);
    step(0.1);
    ASSERT_NE(child(GameScene::SHUTTER_TAG), nullptr);
    if (success)
      breakDoor();
    else
      step(30.4);
    EXPECT_EQ(office()->getTapCount(), success ? 37 : 0) << success;
    EXPECT_EQ(child(GameScene::COMBO_TAG) != nullptr, success) << success;
  }
}

TEST_F(DoorOutcomeTest, TheFiftiethSuccessEarnsItsMedalAndTheFiftyFirstNothing) {
  const struct {
    int before;
    int medal;  // -1: none
  } cases[] = {{49, 3}, {50, -1}, {99, 4}, {499, 5}};
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) {
      for (int k = 0; k < c.before; ++k) data.addShutterSuccessNum();
      if (c.before == 50) data.setAchivement(3);
    });
    step(60);
    breakDoor();
    EXPECT_EQ(dm().getShutterSuccessNum(), c.before + 1);
    if (c.medal >= 0) {
      EXPECT_TRUE(dm().isAchivementFlg(c.medal)) << c.before;
    }
    EXPECT_EQ(child(CutIn::MEDAL_TAG) != nullptr, c.medal >= 0) << c.before;
  }
}

}  // namespace
