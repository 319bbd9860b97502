// The rules of play at their edges: what a tap of a combo, a broken door and an intruder driven
// off pay, when a combo ends, the income credited in whole yen, the intruders' interval, stay and
// arrival, the tutorial's end and the steps that ask for a loan or the intruder, when the door
// clock runs, and the counts that earn medals.
#include "state/DataManager.h"
#include "tests/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using state_test::lend;

// Debtor 1 earns 0.5 yen a second per loan.
TEST(PlayRulesTest, DoorsAndIntrudersPayTheirSecondsOfIncomeAtLeastAHundredYen) {
  // A door pays 50 seconds of income and an intruder 100, each raised to 100 yen when it comes to
  // less. Three loans earn 1.5 yen a second: the door's 75 becomes 100, while the intruder's 150
  // stands.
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
    // Without any lending the debtor stays locked, which gives the case of no income at all.
    if (c.loans > 0) lend(dm, 1, c.loans);
    dm.setFeverTimeFlg(c.boost);
    EXPECT_EQ(dm.getShutterMoney(), c.door) << c.loans << (c.boost ? " boosted" : "");
    EXPECT_EQ(dm.getImpedimentCrushMoney(), c.intruder) << c.loans << (c.boost ? " boosted" : "");
  }
}

// Tap level 5: a tap is worth 100000 yen, 800000 with both boosts.
TEST(PlayRulesTest, EveryTwentiethTapOfAComboPaysTheComboTimesUpToThreeHundred) {
  // On every twentieth tap the tap value is multiplied by the combo, counted up to 300; other taps
  // pay the plain value. Tap 20 pays 100000 * 20 = 2000000. Tap 320 pays 100000 * 300 = 30000000,
  // and with both boosts 800000 * 300 = 240000000. Tap 299 shows that being near the cap is not
  // enough.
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
    // Four steps take a new game from tap level 1 to 5.
    for (int l = 1; l < 5; ++l) dm.addTapLv();
    dm.setFeverTimeFlg(c.boosts);
    dm.setMiniFeverTimeFlg(c.boosts);
    EXPECT_EQ(dm.getTapMoney(c.combo), c.paid) << "tap " << c.combo << (c.boosts ? " boosted" : "");
    // The bonus test needs only the combo, so it must be kept in line with the payment above: a
    // mismatch would announce a bonus that was not paid, or the reverse.
    EXPECT_EQ(DataManager::isComboBonus(c.combo), c.bonus) << "tap " << c.combo;
  }
}

TEST(PlayRulesTest, AComboEndsASecondAfterItsLastTapButALoneTapWaits) {
  // The second is inclusive: 0.999 keeps the combo and 1.0 ends it. A single tap is not over even
  // after an hour, so the next tap can still make it two.
  const struct {
    int combo;
    double sinceLastTap;
    bool over;
  } cases[] = {{2, 0.999, false}, {2, 1.0, true}, {37, 1.0, true}, {1, 1.0, false}, {1, 3600.0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(DataManager::isComboOver(c.combo, c.sinceLastTap), c.over) << c.combo << " taps, " << c.sinceLastTap;
}

// The caller owns the carry and must hand the same variable to each call, or fractions of a yen
// are lost. At 2.5 yen a second, 0.2 s earns 0.5: nothing is credited and 0.5 is carried. The next
// second makes 2.5 + 0.5 = 3, all credited. Later, 1.5 s earns 3.75, which with 0.5 carried gives
// 4 credited and 0.25 left.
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
  // Nothing is spent here, so the running total has to match the balance: income goes through the
  // same bookkeeping as other credits.
  EXPECT_EQ(dm.getTotalMoney(), balance);
}

TEST(PlayRulesTest, IntrudersComeEveryFourHoursAndStayTwo) {
  constexpr std::int64_t T = 1420070400;  // the last arrival
  state_test::ClockScope clock(T);
  DataManager dm;
  dm.initImpedimentTime();
  // Both limits are inclusive: the stay is over at exactly 7200 s, the interval at exactly 14400
  // s. The time until the next arrival is not held at 0 but turns negative when it is overdue,
  // 14400 - 20000 = -5600, so a display of it has to allow for that.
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

TEST(PlayRulesTest, AnIntruderBroughtInMovesTheScheduleOnWhenDueAndStartsItInTheTutorial) {
  constexpr std::int64_t T = 1420070400;  // the last arrival
  // After the tutorial an arrival that is due moves the schedule on by one interval from the last
  // one, not to the present: at 30000 s it goes to 14400, although two intervals have passed.
  // Before 14400 s nothing changes. In the tutorial the schedule starts at the moment of the call,
  // and the result is false even at 14400 s.
  const struct {
    bool tutorialDone;
    std::int64_t after;
    bool moved;
    std::int64_t schedule;  // after T
  } cases[] = {{true, 14399, false, 0}, {true, 14400, true, 14400}, {true, 30000, true, 14400},
               {false, 100, false, 100}, {false, 14400, false, 14400}};
  for (const auto& c : cases) {
    state_test::ClockScope clock(T);
    DataManager dm;
    // This has to come while the clock still stands at T, since it makes T the last arrival that
    // the cases count from.
    dm.initImpedimentTime();
    while (c.tutorialDone && !dm.isTutorialDone()) dm.addTutorialState();
    // Clock and argument name the same moment, as they would in play, so the expected schedule
    // does not depend on which of them is read.
    clock.set(T + c.after);
    EXPECT_EQ(dm.setImpedimentArrival(T + c.after), c.moved) << c.after << (c.tutorialDone ? "" : " in the tutorial");
    EXPECT_EQ(dm.getImpedimentTime(), T + c.schedule) << c.after << (c.tutorialDone ? "" : " in the tutorial");
  }
}

TEST(PlayRulesTest, TheTutorialIsDoneAfterItsFifteenthStep) {
  DataManager dm;
  // States 0 to 14 all count as unfinished; only the fifteenth step, which leads to state 15, ends
  // the tutorial. One more step after that has no effect.
  for (int state = 0; state < 15; ++state) {
    EXPECT_FALSE(dm.isTutorialDone()) << state;
    dm.addTutorialState();
  }
  EXPECT_EQ(dm.getTutorialState(), 15);
  EXPECT_TRUE(dm.isTutorialDone());
  dm.addTutorialState();
  EXPECT_EQ(dm.getTutorialState(), 15);
}

TEST(PlayRulesTest, TheTutorialAsksForTheFirstLoanAtStepTwoTheIntruderAtFiveTheSecondLoanAtEight) {
  // The area asked for is a debtor's index counted from 0, so 0 is a real request and only -1
  // means none. Callers must not test it as true or false.
  const struct {
    int tutorial;
    int unlockArea;  // -1: none asked for
    bool intruder;
  } cases[] = {{1, -1, false}, {2, 0, false},  {3, -1, false}, {4, -1, false}, {5, -1, true},
               {6, -1, false}, {7, -1, false}, {8, 1, false},  {9, -1, false}, {15, -1, false}};
  for (const auto& c : cases) {
    // The state moves only one step at a time and stops at 15, so a case with a higher number
    // would never leave the loop below.
    DataManager dm;
    while (dm.getTutorialState() < c.tutorial) dm.addTutorialState();
    EXPECT_EQ(dm.getTutorialUnlockArea(), c.unlockArea) << c.tutorial;
    EXPECT_EQ(dm.isTutorialIntruderStep(), c.intruder) << c.tutorial;
  }
}

TEST(PlayRulesTest, TheDoorClockRunsAfterTheTutorialAndAtItsDoorStepWhileNoDoorIsUp) {
  // The clock runs at step 9 and from 15 on, but not between them, and a door that is up stops it
  // in both. The neighbouring steps 8, 10 and 14 are there to catch a condition widened to a
  // range.
  const struct {
    int tutorial;
    bool doorUp;
    bool runs;
  } cases[] = {{8, false, false},  {9, false, true},  {10, false, false}, {14, false, false},
               {15, false, true}, {15, true, false}, {9, true, false}};
  for (const auto& c : cases) {
    DataManager dm;
    while (dm.getTutorialState() < c.tutorial) dm.addTutorialState();
    dm.setShutterFlg(c.doorUp);
    EXPECT_EQ(dm.isShutterTimerRunning(), c.runs) << c.tutorial << (c.doorUp ? " door up" : "");
  }
}

// From a new game, each rule's count is put at `value` and its medals awarded; a second call at
// the same count awards nothing more.
TEST(PlayRulesTest, MedalsComeAtTheirCountsExactlyOrAboveTheirAmounts) {
  using Reach = void (*)(DataManager&, Money);
  using Award = int (*)(DataManager&, Money);
  // For rules that get their count as an argument, so the state needs no preparation.
  const Reach none = [](DataManager&, Money) {};
  const Reach doors = [](DataManager& dm, Money n) {
    for (Money k = 0; k < n; ++k) dm.addShutterSuccessNum();
  };
  // Counting starts at 1 because a new game already has tap level 1; value 3 takes two steps.
  const Reach tapLv = [](DataManager& dm, Money n) {
    for (Money k = 1; k < n; ++k) dm.addTapLv();
  };
  const Reach debtors = [](DataManager& dm, Money n) {
    for (int i = 0; i < static_cast<int>(n); ++i) dm.setAreaUnlock(i);
  };
  // Below ten, the last debtor gets 99 loans and must not be counted. At ten that debtor already
  // has 100, so the extra lending is left out.
  const Reach hundredLoans = [](DataManager& dm, Money n) {
    for (int i = 0; i < static_cast<int>(n); ++i) state_test::lend(dm, i, 100);
    if (n < 10) state_test::lend(dm, 9, 99);  // one loan short
  };
  const Reach allLevels = [](DataManager& dm, Money n) {
    for (int i = 0; i < static_cast<int>(n); ++i) {
      dm.setAreaUnlock(i);
      // Unlocking set the units digit, so 1 + 1110 gives 1111, every level held.
      dm.addAreaLv(i, 1110);
    }
  };
  const Reach balance = [](DataManager& dm, Money money) {
    dm.addCurrentMoney(money);
    // Reaching MONEY_MAX exactly is not yet a credit beyond it. The extra yen makes one, while the
    // balance still reads MONEY_MAX.
    if (money == MONEY_MAX) dm.addCurrentMoney(1);  // held at the limit
  };
  // Medals 20 to 23 are the ones this rule awards, so they are passed over, and the 21st medal
  // held is number 24. Values above 21 would only set 24 again.
  const Reach medalsHeld = [](DataManager& dm, Money n) {  // 0 to 19, then 24
    for (int k = 0; k < static_cast<int>(n); ++k) dm.setAchivement(k < 20 ? k : 24);
  };
  // The wrappers give all rules one signature. Combo and tap pay hand the value on; the others
  // ignore it and read what the reach function put into the state.
  const Award combo = [](DataManager& dm, Money n) { return dm.setComboAchivement(static_cast<int>(n)); };
  const Award tapMoney = [](DataManager& dm, Money amount) { return dm.setTapMoneyAchivement(amount); };
  const Award shutter = [](DataManager& dm, Money) { return dm.setShutterAchivement(); };
  const Award tapLvMedal = [](DataManager& dm, Money) { return dm.setTapLvAchivement(); };
  const Award unlock = [](DataManager& dm, Money) { return dm.setAreaUnlockAchivement(); };
  const Award loans = [](DataManager& dm, Money) { return dm.setAreaNumAchivement(); };
  const Award levels = [](DataManager& dm, Money) { return dm.setAreaLvAchivement(); };
  const Award money = [](DataManager& dm, Money) { return dm.setMoneyAchivement(); };
  const Award collection = [](DataManager& dm, Money) { return dm.setCollectionAchivement(); };
  // Counts must match exactly: a combo of 51 earns nothing, even though medal 0 is not held, so
  // the game has to ask at each count. Amounts only need to be reached, and one call can award
  // several: a tap paying 300000 gives 15 and 16. The collection rule also counts the medals it
  // has just given: from 18 held, medal 20 makes 19, 21 makes 20 and 22 makes 21.
  const struct {
    const char* rule;
    Reach reach;
    Award award;
    Money value;
    std::set<int> awarded;
  } cases[] = {
      {"combo", none, combo, 49, {}},
      {"combo", none, combo, 50, {0}},
      {"combo", none, combo, 51, {}},
      {"combo", none, combo, 100, {1}},
      {"combo", none, combo, 200, {2}},
      {"doors broken", doors, shutter, 99, {}},
      {"doors broken", doors, shutter, 100, {4}},
      {"doors broken", doors, shutter, 499, {}},
      {"doors broken", doors, shutter, 500, {5}},
      {"tap level", tapLv, tapLvMedal, 2, {}},
      {"tap level", tapLv, tapLvMedal, 3, {6}},
      {"tap level", tapLv, tapLvMedal, 4, {}},
      {"tap level", tapLv, tapLvMedal, 5, {7}},
      {"debtors lent to", debtors, unlock, 4, {}},
      {"debtors lent to", debtors, unlock, 5, {8}},
      {"debtors lent to", debtors, unlock, 6, {}},
      {"debtors lent to", debtors, unlock, 10, {9}},
      {"debtors with 100 loans", hundredLoans, loans, 0, {}},
      {"debtors with 100 loans", hundredLoans, loans, 1, {10}},
      {"debtors with 100 loans", hundredLoans, loans, 2, {}},
      {"debtors with 100 loans", hundredLoans, loans, 5, {11}},
      {"debtors with 100 loans", hundredLoans, loans, 10, {12}},
      {"debtors at every office level", allLevels, levels, 4, {}},
      {"debtors at every office level", allLevels, levels, 5, {13}},
      {"debtors at every office level", allLevels, levels, 10, {14}},
      {"a tap's pay", none, tapMoney, 29999, {}},
      {"a tap's pay", none, tapMoney, 30000, {15}},
      {"a tap's pay", none, tapMoney, 299999, {15}},
      {"a tap's pay", none, tapMoney, 300000, {15, 16}},
      {"a tap's pay", none, tapMoney, 29999999, {15, 16}},
      {"a tap's pay", none, tapMoney, 30000000, {15, 16, 17}},
      {"the balance", balance, money, 99999999, {}},
      {"the balance", balance, money, 100000000, {18}},
      {"the balance", balance, money, 999999999999ULL, {18}},
      {"the balance", balance, money, 1000000000000ULL, {18, 19}},
      {"the balance", balance, money, MONEY_MAX, {18, 19, 24}},
      {"medals held", medalsHeld, collection, 9, {}},
      {"medals held", medalsHeld, collection, 10, {20}},
      {"medals held", medalsHeld, collection, 14, {20, 21}},  // the tenth medal makes fifteen
      {"medals held", medalsHeld, collection, 18, {20, 21, 22}},
      {"medals held", medalsHeld, collection, 21, {20, 21, 22, 23}},
  };
  auto held = [](const DataManager& dm) {
    std::set<int> medals;
    for (int i = 0; i < 25; ++i)
      if (dm.isAchivementFlg(i)) medals.insert(i);
    return medals;
  };
  for (const auto& c : cases) {
    DataManager dm;
    c.reach(dm, c.value);
    // The medalsHeld setup gives medals itself, so those present before the award are noted and
    // taken out again below, leaving only what the rule added.
    const std::set<int> before = held(dm);
    const int result = c.award(dm, c.value);
    std::set<int> awarded = held(dm);
    for (int medal : before) awarded.erase(medal);
    EXPECT_EQ(awarded, c.awarded) << c.rule << " at " << c.value;
    // The result says whether anything was awarded, not how many: two medals at once still give 1.
    EXPECT_EQ(result, c.awarded.empty() ? 0 : 1) << c.rule << " at " << c.value;
    // The state still meets the condition, so only the medals already held keep this call from
    // awarding them again.
    EXPECT_EQ(c.award(dm, c.value), 0) << c.rule << " at " << c.value << ", again";
    // Comparing the sizes shows that the repeated call neither added a medal nor took one away.
    EXPECT_EQ(held(dm).size(), before.size() + c.awarded.size()) << c.rule << " at " << c.value << ", again";
  }
}

}  // namespace
