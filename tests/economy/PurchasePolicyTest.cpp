// The player's buying rule: what it may choose from, which candidate it picks, and the purchase
// itself.
#include "state/DataManager.h"
#include "tools/economy/PurchasePolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kind = PurchasePolicy::Kind;
using Purchase = PurchasePolicy::Purchase;

// Unlocking already counts as the first loan, so the loop starts at 1: 20 loans are one unlock and
// 19 calls of addAreaNum. Neither costs the player money.
void lend(DataManager& dm, int area, int loans) {
  dm.setAreaUnlock(area);
  for (int n = 1; n < loans; ++n) dm.addAreaNum(area);
}

// The area counts for debtor purchases only. A tap level belongs to no debtor, so the 0 in those
// rows is a filler and is not compared.
bool offers(const std::vector<Purchase>& list, Kind kind, int area, int level) {
  return std::any_of(list.begin(), list.end(), [&](const Purchase& p) {
    return p.kind == kind && (kind == Kind::TapLevel || p.area == area) && p.level == level;
  });
}

TEST(PurchasePolicy, OffersOnlyWhatTheRulesAllow) {
  const PurchasePolicy policy(3.0);
  // The set-ups capture nothing, which lets the lambdas convert to plain function pointers. Limits
  // are tried from both sides, such as 19 and 20 loans or 499 and 500 taps, so one that is off by
  // one fails a row.
  const struct {
    const char* name;
    void (*setUp)(DataManager&);
    Kind kind;
    int area, level;
    bool offered;
  } cases[] = {
      {"a locked debtor can be unlocked", [](DataManager&) {}, Kind::Unlock, 4, 1, true},
      {"but not lent to", [](DataManager&) {}, Kind::Loan, 4, 0, false},
      {"nor upgraded", [](DataManager&) {}, Kind::OfficeLevel, 4, 2, false},
      {"office level 3 needs 20 loans", [](DataManager& dm) { lend(dm, 2, 19); }, Kind::OfficeLevel, 2, 3, false},
      {"and is offered at 20", [](DataManager& dm) { lend(dm, 2, 20); }, Kind::OfficeLevel, 2, 3, true},
      {"office level 4 needs 100 loans", [](DataManager& dm) { lend(dm, 2, 99); }, Kind::OfficeLevel, 2, 4, false},
      {"a level held is not sold again",
       [](DataManager& dm) { lend(dm, 2, 1); dm.addAreaLv(2, 10); }, Kind::OfficeLevel, 2, 2, false},
      {"no loan past 1000", [](DataManager& dm) { lend(dm, 0, 1000); }, Kind::Loan, 0, 0, false},
      {"tap level 3 needs 500 lifetime taps",
       [](DataManager& dm) { dm.addTapLv(); for (int i = 0; i < 499; ++i) dm.addTotalTaped(); }, Kind::TapLevel, 0, 3,
       false},
      {"and is offered at 500",
       [](DataManager& dm) { dm.addTapLv(); for (int i = 0; i < 500; ++i) dm.addTotalTaped(); }, Kind::TapLevel, 0, 3,
       true},
      {"nothing past tap level 5",
       [](DataManager& dm) { for (int i = 0; i < 4; ++i) dm.addTapLv(); for (int i = 0; i < 5000; ++i) dm.addTotalTaped(); },
       Kind::TapLevel, 0, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager dm;
    c.setUp(dm);
    EXPECT_EQ(offers(policy.candidates(dm), c.kind, c.area, c.level), c.offered);
  }
}

TEST(PurchasePolicy, PicksTheBestGainPerYen) {
  // Debtor 1 with one loan. Its next loan costs 17 yen for 0.1 yen a second (0.0059 a yen); the
  // second office costs 5,000 yen for 9 yen more a tap, so 27 a second at 3 taps (0.0054 a yen)
  // and 36 at 4 (0.0072 a yen).
  const struct {
    double tapsPerSecond;
    Kind kind;
    Money price;
    // 0.1 held as a float and widened to double gives this value. EXPECT_DOUBLE_EQ allows only 4
    // units in the last place, so a plain 0.1 would not match.
    double gain;
  } cases[] = {
      {3.0, Kind::Loan, 17, 0.10000000149011612},
      {4.0, Kind::TapLevel, 5000, 36.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tapsPerSecond);
    DataManager dm;
    // No money is added, yet a purchase is expected: choose() ranks by gain per yen and does not
    // ask whether the player can pay.
    lend(dm, 0, 1);
    const auto best = PurchasePolicy(c.tapsPerSecond).choose(dm);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->kind, c.kind);
    EXPECT_EQ(best->price, c.price);
    EXPECT_DOUBLE_EQ(best->gain, c.gain);
  }
}

TEST(PurchasePolicy, GainsFollowTheRatesAndLeaveBoostsOut) {
  // Debtor 6 (50 yen a second a loan) with 100 loans and office level 2: level 4 multiplies its
  // 10,000 a second by 100. A running boost changes neither the gain nor the choice.
  DataManager dm;
  // A hundred loans are also what office level 4 asks for, so with one fewer it would not be in
  // the list. The gain is the increase alone: 10,000 times 100 is 1,000,000, less the 10,000
  // already earned.
  lend(dm, 5, 100);
  dm.addAreaLv(5, 10);
  dm.setFeverTimeFlg(true);
  const auto list = PurchasePolicy(3.0).candidates(dm);
  const auto level4 = std::find_if(list.begin(), list.end(),
                                   [](const Purchase& p) { return p.kind == Kind::OfficeLevel && p.level == 4; });
  ASSERT_NE(level4, list.end());
  EXPECT_EQ(level4->price, Money{300000000000});
  EXPECT_DOUBLE_EQ(level4->gain, 990000.0);
}

TEST(PurchasePolicy, BuysThroughTheWindowsOperations) {
  const struct {
    const char* name;
    Purchase purchase;
    Money money;
    bool bought;
    Money moneyAfter;
  } cases[] = {
      {"unlock with one yen too little", {Kind::Unlock, 1, 1, 100}, 99, false, 99},
      {"unlock with exactly the price", {Kind::Unlock, 1, 1, 100}, 100, true, 0},
      {"a loan at its price", {Kind::Loan, 0, 0, 17}, 20, true, 3},
      {"office level 2", {Kind::OfficeLevel, 0, 2, 150}, 150, true, 0},
      {"tap level 2", {Kind::TapLevel, 0, 2, 5000}, 4999, false, 4999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager dm;
    // One loan to debtor 0 makes the loan and office rows possible, while debtor 1 stays locked
    // for the unlock rows.
    lend(dm, 0, 1);
    dm.addCurrentMoney(c.money);
    // A copy taken just before the purchase, to show that a refused one changes neither the lock
    // of debtor 1 nor the tap level.
    const DataManager before = dm;
    EXPECT_EQ(PurchasePolicy::buy(dm, c.purchase), c.bought);
    EXPECT_EQ(dm.getCurrentMoney(), c.moneyAfter);
    if (!c.bought) {
      EXPECT_EQ(dm.getAreaUnlock(1), before.getAreaUnlock(1));
      EXPECT_EQ(dm.getTapLv(), before.getTapLv());
    }
  }
  // The table checks the money; this part checks that the loan and the office level arrive. The
  // 1,000 yen cover both prices, 17 and 150.
  DataManager dm;
  lend(dm, 0, 1);
  dm.addCurrentMoney(1000);
  ASSERT_TRUE(PurchasePolicy::buy(dm, {Kind::Loan, 0, 0, 17}));
  EXPECT_EQ(dm.getAreaNum(0), 2);
  ASSERT_TRUE(PurchasePolicy::buy(dm, {Kind::OfficeLevel, 0, 2, 150}));
  EXPECT_TRUE(dm.isGetAreaUnlockLv(0, 2));
}

TEST(PurchasePolicy, AwardsTheMedalsOfItsWindows) {
  DataManager dm;
  // Four debtors are unlocked directly, so that the fifth, the one that earns the medal, goes
  // through buy().
  for (int i = 0; i < 4; ++i) lend(dm, i, 1);
  dm.addCurrentMoney(12000);
  ASSERT_TRUE(PurchasePolicy::buy(dm, {Kind::Unlock, 4, 1, 12000}));
  EXPECT_TRUE(dm.isAchivementFlg(8));  // five debtors

  DataManager taps;
  // One step up gives tap level 2, and 500 taps meet the condition for level 3, the level bought
  // here.
  taps.addTapLv();
  for (int i = 0; i < 500; ++i) taps.addTotalTaped();
  taps.addCurrentMoney(500000);
  ASSERT_TRUE(PurchasePolicy::buy(taps, {Kind::TapLevel, 0, 3, 500000}));
  EXPECT_TRUE(taps.isAchivementFlg(6));  // the third office
}

}  // namespace
