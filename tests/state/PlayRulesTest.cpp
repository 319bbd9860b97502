// The rules of play at their edges: what a tap of a combo, a broken door and an intruder driven
// off pay, the income credited in whole yen, the intruders' interval and stay, the tutorial's end.
#include "state/DataManager.h"
#include "tests/state/StateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using state_test::lend;

// Debtor 1 earns 0.5 yen a second per loan.
TEST(PlayRulesTest, DoorsAndIntrudersPayTheirSecondsOfIncomeAtLeastAHundredYen) {
  const struct {
    int loans;  // of debtor 1; 0: no debtor
    bool boost;
    Money door, intruder;
  } cases[] = {
      {0, false, 100, 100},  // no income at all
      {2, false, 100, 100},  // 1 yen a second: the intruder's 100 s are the floor exactly
      {3, false, 100, 150},
      {4, false, 100, 200},  // 2 yen a second: the door's 50 s are the floor exactly
      {5, false, 125, 250},
      {1, true, 125, 250},   // 0.5 a second, the x5 boost counted
  };
  for (const auto& c : cases) {
    DataManager dm;
    if (c.loans > 0) lend(dm, 1, c.loans);
    dm.setFeverTimeFlg(c.boost);
    EXPECT_EQ(dm.getShutterMoney(), c.door) << c.loans << (c.boost ? " boosted" : "");
    EXPECT_EQ(dm.getImpedimentCrushMoney(), c.intruder) << c.loans << (c.boost ? " boosted" : "");
  }
}

// Tap level 5: a tap is worth 100000 yen, 800000 with both boosts.
TEST(PlayRulesTest, EveryTwentiethTapOfAComboPaysTheComboTimesUpToThreeHundred) {
  const struct {
    int combo;
    bool boosts;
    bool bonus;
    Money paid;
  } cases[] = {{1, false, false, 100000},    {19, false, false, 100000},   {20, false, true, 2000000},
               {21, false, false, 100000},   {40, false, true, 4000000},   {299, false, false, 100000},
               {300, false, true, 30000000}, {320, false, true, 30000000}, {20, true, true, 16000000},
               {320, true, true, 240000000}};
  for (const auto& c : cases) {
    DataManager dm;
    for (int l = 1; l < 5; ++l) dm.addTapLv();
    dm.setFeverTimeFlg(c.boosts);
    dm.setMiniFeverTimeFlg(c.boosts);
    EXPECT_EQ(dm.getTapMoney(c.combo), c.paid) << "tap " << c.combo << (c.boosts ? " boosted" : "");
    EXPECT_EQ(DataManager::isComboBonus(c.combo), c.bonus) << "tap " << c.combo;
  }
}

TEST(PlayRulesTest, IncomeIsCreditedInWholeYenWithTheFractionCarried) {
  DataManager dm;
  lend(dm, 1, 5);  // 2.5 yen a second
  double carry = 0;
  const struct {
    double seconds;
    Money credited;
    double carryAfter;
  } steps[] = {{0.2, 0, 0.5}, {1.0, 3, 0.0}, {1.0, 2, 0.5}, {0.0, 0, 0.5}, {1.5, 4, 0.25}};
  Money balance = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(dm.addIncomeMoney(s.seconds, carry), s.credited) << s.seconds;
    EXPECT_DOUBLE_EQ(carry, s.carryAfter) << s.seconds;
    balance += s.credited;
    EXPECT_EQ(dm.getCurrentMoney(), balance);
  }
  EXPECT_EQ(dm.getTotalMoney(), balance);
}

TEST(PlayRulesTest, IntrudersComeEveryFourHoursAndStayTwo) {
  constexpr std::int64_t T = 1420070400;  // the last arrival
  state_test::ClockScope clock(T);
  DataManager dm;
  dm.initImpedimentTime();
  const struct {
    std::int64_t after;
    bool intervalOver, stayOver;
    std::int64_t untilNext;
  } cases[] = {{0, false, false, 14400},   {7199, false, false, 7201}, {7200, false, true, 7200},
               {14399, false, true, 1},    {14400, true, true, 0},     {20000, true, true, -5600}};
  for (const auto& c : cases) {
    EXPECT_EQ(dm.isImpedimentIntervalOver(T + c.after), c.intervalOver) << c.after;
    EXPECT_EQ(dm.isImpedimentStayOver(T + c.after), c.stayOver) << c.after;
    EXPECT_EQ(dm.getImpedimentInterval(T + c.after), c.untilNext) << c.after;
  }
}

TEST(PlayRulesTest, TheTutorialIsDoneAfterItsFifteenthStep) {
  DataManager dm;
  for (int state = 0; state < 15; ++state) {
    EXPECT_FALSE(dm.isTutorialDone()) << state;
    dm.addTutorialState();
  }
  EXPECT_EQ(dm.getTutorialState(), 15);
  EXPECT_TRUE(dm.isTutorialDone());
  dm.addTutorialState();
  EXPECT_EQ(dm.getTutorialState(), 15);
}

}  // namespace
