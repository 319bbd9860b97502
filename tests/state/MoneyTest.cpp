// Money rules: crediting and its ceiling, spending, loan prices, office levels, income rates, the
// tap value and the counters that stop at their limits.
#include "state/DataManager.h"
#include "tests/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

using state_test::lend;
using state_test::LogCapture;

constexpr Money MAX = std::numeric_limits<Money>::max();

// The fraction is cut off, not rounded, so 0.99 becomes 0. Negative amounts and NaN also become 0,
// and amounts too large for Money are held at MAX, because converting such doubles directly to an
// integer is undefined in C++. The last literal, 2^53 + 1, has no double of its own, so it is
// already 9007199254740992 before the call.
TEST(MoneyTest, DoubleAmountsBecomeMoneyByTruncation) {
  const struct {
    double amount;
    Money expected;
  } cases[] = {
      {17.39999949932098, 17}, {0.99, 0},     {-5.0, 0}, {std::nan(""), 0},
      {18446744073709551616.0, MAX},          {1e30, MAX}, {9007199254740993.0, 9007199254740992ULL},
  };
  for (const auto& c : cases) EXPECT_EQ(toMoney(c.amount), c.expected) << c.amount;
}

// The balance starts 2 below the ceiling, so a credit of 5 has room for only 2 of it. Balance,
// highest balance and running total all have to stop at MAX, where a plain sum would overflow.
TEST(MoneyTest, CreditingPastTheCeilingHoldsThereAndSetsTheFlag) {
  DataManager dm;
  dm.addCurrentMoney(MAX - 2);
  EXPECT_FALSE(dm.isMaxMoneyFlg());
  LogCapture log;

  dm.addCurrentMoney(5);

  EXPECT_EQ(dm.getCurrentMoney(), MAX);
  EXPECT_TRUE(dm.isMaxMoneyFlg());
  EXPECT_EQ(dm.getMaxMoney(), MAX);
  EXPECT_EQ(dm.getTotalMoney(), MAX);
  EXPECT_TRUE(log.has("实绩 totalMoney"));

  // The flag tells about the latest credit, not about the balance: adding 0 clears it although the
  // balance is still full.
  dm.addCurrentMoney(0);
  EXPECT_FALSE(dm.isMaxMoneyFlg());
  EXPECT_EQ(dm.getCurrentMoney(), MAX);
}

// Spending lowers only the balance: 300 - 200 + 50 leaves 150, while the highest stays at 300 and
// the total counts both credits, 350.
TEST(MoneyTest, MaxMoneyFollowsTheHighestBalance) {
  DataManager dm;
  dm.addCurrentMoney(300);
  dm.useMoney(200);
  dm.addCurrentMoney(50);
  EXPECT_EQ(dm.getCurrentMoney(), 150u);
  EXPECT_EQ(dm.getMaxMoney(), 300u);
  EXPECT_EQ(dm.getTotalMoney(), 350u);
}

// Taking 100 from 10 gives 0 instead of failing or overflowing, and the intruder's penalty keeps
// the same floor with 100 from 40. Callers that must refuse an unaffordable purchase have to
// compare with the balance first.
TEST(MoneyTest, SpendingMoreThanTheBalanceEmptiesIt) {
  DataManager dm;
  dm.addCurrentMoney(40);
  dm.useMoney(30);
  EXPECT_EQ(dm.getCurrentMoney(), 10u);
  dm.useMoney(100);
  EXPECT_EQ(dm.getCurrentMoney(), 0u);
  dm.addCurrentMoney(40);
  dm.impedimentPenalty(100);
  EXPECT_EQ(dm.getCurrentMoney(), 0u);
}

TEST(MoneyTest, LoanPricesGrowWithEveryLoanUntilTheLast) {
  // Each price is that of the next loan after the given number. It is held at MAX from 281 loans
  // on, and 0 at 1000 means that no further loan is to be had, not that one is free.
  const struct {
    int loans;
    Money price;
  } cases[] = {{1, 17}, {10, 66}, {60, 110552}, {281, MAX}, {999, MAX}, {1000, 0}};
  for (const auto& c : cases) {
    DataManager dm;
    lend(dm, 0, c.loans);
    EXPECT_EQ(dm.getAreaNum(0), c.loans);
    EXPECT_EQ(dm.getAreaNumMoney(0), c.price) << c.loans << " loans";
  }
  // Together with the case of 281 this pins where the ceiling sets in: at 280 loans the price is
  // still a real one, though already above half of MAX.
  DataManager dm;
  lend(dm, 0, 280);
  EXPECT_LT(dm.getAreaNumMoney(0), MAX);
  EXPECT_GT(dm.getAreaNumMoney(0), MAX / 2);
}

TEST(MoneyTest, LoansStopAtAThousand) {
  DataManager dm;
  // The last five of the 1005 attempts must change nothing.
  lend(dm, 4, 1005);
  EXPECT_EQ(dm.getAreaNum(4), 1000);
}

TEST(MoneyTest, OfficeLevelsReadFromTheDigitFlags) {
  // Each decimal digit of areaLv is a yes or no: tens for level 2 (x2), hundreds for level 3 (x5),
  // thousands for level 4 (x100). The level is the highest one held, while the factors of all held
  // levels multiply: 1101 is level 4 with 5 * 100 = 500.
  const struct {
    int areaLv;
    int level;
    int magnification;
    bool has2, has3, has4;
  } cases[] = {
      {0, 1, 1, false, false, false},       {1, 1, 1, false, false, false},
      {11, 2, 2, true, false, false},       {101, 3, 5, false, true, false},
      {111, 3, 10, true, true, false},      {1001, 4, 100, false, false, true},
      {1011, 4, 200, true, false, true},    {1101, 4, 500, false, true, true},
      {1111, 4, 1000, true, true, true},
  };
  for (const auto& c : cases) {
    DataManager dm;
    dm.addAreaLv(7, c.areaLv);
    EXPECT_EQ(dm.getAreaLv(7), c.level) << c.areaLv;
    EXPECT_EQ(dm.getMagnification(7), c.magnification) << c.areaLv;
    EXPECT_EQ(dm.isGetAreaUnlockLv(7, 2), c.has2) << c.areaLv;
    EXPECT_EQ(dm.isGetAreaUnlockLv(7, 3), c.has3) << c.areaLv;
    EXPECT_EQ(dm.isGetAreaUnlockLv(7, 4), c.has4) << c.areaLv;
    // Level 1 is not reported as bought even when the units digit is set.
    EXPECT_FALSE(dm.isGetAreaUnlockLv(7, 1));
  }
}

TEST(MoneyTest, BuyingOfficeLevelsStopsWhenAllAreHeld) {
  DataManager dm;
  // Unlocking a debtor brings the first loan and sets the units digit, so the levels below add up
  // from 1, not from 0.
  dm.setAreaUnlock(3);
  EXPECT_EQ(dm.getAreaUnlock(3), 1);
  EXPECT_EQ(dm.getAreaNum(3), 1);
  EXPECT_EQ(dm.getAreaLv(3), 1);
  dm.addAreaLv(3, 1000);
  dm.addAreaLv(3, 100);
  dm.addAreaLv(3, 10);  // 1101 + 10
  EXPECT_EQ(dm.getMagnification(3), 1000);
  // Adding without the stop would make 1121, which is no longer a row of yes or no digits.
  dm.addAreaLv(3, 10);  // 1111: nothing more
  EXPECT_EQ(dm.getMagnification(3), 1000);
  EXPECT_EQ(dm.getLvMaxAreaNum(), 1);
}

TEST(MoneyTest, IncomePerSecondOfADebtor) {
  DataManager dm;
  dm.setAreaUnlock(0);
  // The rate is 0.1 stored as a float and widened to double, hence the long literal; comparing
  // with 0.1 would fail.
  EXPECT_EQ(dm.getPointSecond(0), 0.10000000149011612);
  EXPECT_EQ(dm.getPointSecond(1), 0.0);  // locked

  lend(dm, 5, 100);
  // With the units digit from lending this makes 1111, a factor of 1000. Both boosts give 8, so
  // 100 loans at 50 yen come to 100 * 50 * 1000 * 8 = 40000000.
  dm.addAreaLv(5, 1110);
  dm.setFeverTimeFlg(true);
  dm.setMiniFeverTimeFlg(true);
  EXPECT_EQ(dm.getPointSecond(5), 40000000.0);
  EXPECT_EQ(dm.getTotalPointSecond(), 40000000.0 + 0.10000000149011612 * 8);
}

// The boosts add up instead of multiplying: x5 and x3 together give 8, not 15.
TEST(MoneyTest, BoostMultiplier) {
  const struct {
    bool fever, mini;
    int mag;
  } cases[] = {{false, false, 1}, {true, false, 5}, {false, true, 3}, {true, true, 8}};
  for (const auto& c : cases) {
    DataManager dm;
    dm.setFeverTimeFlg(c.fever);
    dm.setMiniFeverTimeFlg(c.mini);
    EXPECT_EQ(dm.getPointMag(), c.mag);
  }
}

// The tap value reads the shipped "TapPoint.plist": 1, 10, 100, 1000, 100000 by tap level.
TEST(MoneyTest, TapValueIsTheLevelsPointTimesTheBoost) {
  const int points[5] = {1, 10, 100, 1000, 100000};
  for (int level = 1; level <= 5; ++level) {
    for (const auto& [fever, mini, mag] : {std::tuple{false, false, 1}, {true, false, 5}, {false, true, 3},
                                           {true, true, 8}}) {
      DataManager dm;
      // A new game is at tap level 1, so level - 1 steps reach the wanted one. Level 3 with the
      // fever boost then pays 100 * 5 = 500.
      for (int l = 1; l < level; ++l) dm.addTapLv();
      dm.setFeverTimeFlg(fever);
      dm.setMiniFeverTimeFlg(mini);
      EXPECT_EQ(dm.getTapPoint(), points[level - 1] * mag) << "level " << level << " x" << mag;
    }
  }
}

TEST(MoneyTest, TapLevelPricesAndConditions) {
  DataManager dm;
  EXPECT_EQ(dm.getTapUnlockMoney(), 5000u);
  EXPECT_EQ(dm.getTapUnlockTapNum(), 0);
  dm.addTapLv();
  EXPECT_EQ(dm.getTapUnlockMoney(), 500000u);
  EXPECT_EQ(dm.getTapUnlockTapNum(), 500);
  // More steps than there are levels: the level stays at 5, where the price of a next one reads 0.
  for (int i = 0; i < 10; ++i) dm.addTapLv();
  EXPECT_EQ(dm.getTapLv(), 5);
  EXPECT_EQ(dm.getTapUnlockMoney(), 0u);
  EXPECT_EQ(dm.getTapLvUnlockMoney(4), 5000000000ULL);
}

// Lending unlocks a debtor too, so 0, 1, 9 and 4 make four. The hundred is inclusive: 100 and 1000
// loans count, 99 do not.
TEST(MoneyTest, CountsOverTheDebtors) {
  DataManager dm;
  lend(dm, 0, 100);
  lend(dm, 1, 99);
  lend(dm, 9, 1000);
  dm.setAreaUnlock(4);
  EXPECT_EQ(dm.getAreaUnlockNum(), 4);
  EXPECT_EQ(dm.getOneHundredAreaNum(), 2);
  EXPECT_EQ(dm.getLvMaxAreaNum(), 0);
}

// Counters that stop at their limits, and the ones that stop at zero.
TEST(MoneyTest, CountersStopAtTheirLimits) {
  using Get = int (DataManager::*)() const;
  using Step = void (DataManager::*)();
  const struct {
    const char* name;
    Get get;
    Step add;
    Step dec;
    int max;
  } items[] = {
      {"fever", &DataManager::getFeverItem, &DataManager::addFeverItem, &DataManager::decFeverItem, 9},
      {"mini fever", &DataManager::getMiniFeverItem, &DataManager::addMiniFeverItem, &DataManager::decMiniFeverItem, 9},
      {"defence", &DataManager::getDefenceItem, &DataManager::addDefenceItem, &DataManager::decDefenceItem, 9},
      {"mini defence", &DataManager::getMiniDefenceItem, &DataManager::addMiniDefenceItem,
       &DataManager::decMiniDefenceItem, 9},
      {"tap level", &DataManager::getTapLv, &DataManager::addTapLv, nullptr, 5},
      {"tutorial", &DataManager::getTutorialState, &DataManager::addTutorialState, nullptr, 15},
  };
  for (const auto& item : items) {
    DataManager dm;
    // Using an item when none is held must leave 0, not -1.
    if (item.dec) {
      (dm.*item.dec)();
      EXPECT_EQ((dm.*item.get)(), 0) << item.name;
    }
    // Twenty steps exceed the largest limit in the table, 15, so a new row with a higher limit
    // needs more of them.
    for (int i = 0; i < 20; ++i) (dm.*item.add)();
    EXPECT_EQ((dm.*item.get)(), item.max) << item.name;
    // One step back from the limit shows that the surplus steps were not remembered: fever goes
    // from 9 to 8.
    if (item.dec) {
      (dm.*item.dec)();
      EXPECT_EQ((dm.*item.get)(), item.max - 1) << item.name;
    }
  }
}

TEST(MoneyTest, StoryDatesAndTheOpening) {
  // The clock is set so that the stored date and the one read for comparison cannot fall on two
  // sides of midnight.
  state_test::ClockScope clock(1425700800);
  DataManager dm;
  EXPECT_TRUE(dm.isOp());
  dm.setOpFlg();
  EXPECT_FALSE(dm.isOp());
  dm.setOpenDate(0);
  dm.setOpenDate(5);
  EXPECT_EQ(dm.getOpenNum(), 2);
  EXPECT_EQ(dm.getOpenDate(5), engine::Clock::localDate());
  EXPECT_EQ(dm.getOpenDate(1), 0);
}

}  // namespace
