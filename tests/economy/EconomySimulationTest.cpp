// The simulated player: stable milestone times under a fixed seed, purchases only as the rules
// allow them, offline phases credited exactly as addSleepMoney credits them, repeatable runs, and
// the player's options doing what they say.
#include "state/DataManager.h"
#include "tests/economy/EconomyTestSupport.h"
#include "tools/economy/EconomySimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

using Kind = PurchasePolicy::Kind;

// Two days of the default player, shared by the tests that only read the run. Every offline
// phase is checked against a DataManager of the test's own, loaded from the same save file.
struct OfflineCheck {
  EconomySimulation::OfflineRecord record;
  Money ownCredit;  // what addSleepMoney credits on the test's own copy of the saved game
  Money ownLoaded;
};

class EconomySimulationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    economy_test::QuietUtc quiet;
    run_ = new EconomySimulation(economy_test::player(2), economy_test::saveFolder());
    checks_ = new std::vector<OfflineCheck>;
    run_->setOfflineObserver([](const EconomySimulation::OfflineRecord& r) {
      DataManager own;
      own.load();
      const Money loaded = own.getCurrentMoney();
      own.addSleepMoney();
      checks_->push_back({r, own.getCurrentMoney() - loaded, loaded});
    });
    run_->run();
  }
  static void TearDownTestSuite() {
    delete run_;
    delete checks_;
  }
  static EconomySimulation* run_;
  static std::vector<OfflineCheck>* checks_;
};
EconomySimulation* EconomySimulationTest::run_ = nullptr;
std::vector<OfflineCheck>* EconomySimulationTest::checks_ = nullptr;

TEST_F(EconomySimulationTest, FirstMilestonesComeAtStableTimes) {
  // Any change to a price, a rate or a rule the player meets moves these.
  const struct {
    const char* key;
    double play, calendar;
  } expected[] = {
      {"debtor-1", 5.00, 5.00},           // the tutorial: 15 taps, then the first loan
      {"debtor-2", 5.00, 5.00},           // paid by the tutorial's intruder
      {"medal-0", 31.77, 31.77},          // a combo of 50
      {"tap-level-2", 131.87, 131.87},
      {"debtor-3", 137.20, 137.20},
      {"office-1-2", 151.87, 151.87},
      {"debtor-5", 321.97, 321.97},
      {"balance-1e6", 602.70, 25200.00},  // the second session's offline credit
      {"tap-level-3", 604.03, 25201.33},
      {"medal-15", 714.47, 25311.77},     // a tap worth 30,000
      {"tap-level-4", 1803.63, 86400.67},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.key);
    const Milestone* m = run_->milestone(e.key);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->reached);
    EXPECT_NEAR(m->playSeconds, e.play, 0.01);
    EXPECT_NEAR(m->calendarSeconds, e.calendar, 0.01);
  }
  const EconomySimulation::Totals& t = run_->totals();
  EXPECT_EQ(t.sessions, 6);
  EXPECT_EQ(t.doorEvents, 47);
  EXPECT_EQ(t.doorsBroken, 40);
  EXPECT_EQ(t.intrudersDrivenOff, 4);
  EXPECT_EQ(t.loginBonuses, 2);
  EXPECT_EQ(run_->state().getCurrentMoney(), Money{2883152912});
}

TEST_F(EconomySimulationTest, BuysOnlyWhatTheRulesAllow) {
  const auto& purchases = run_->purchases();
  ASSERT_GT(purchases.size(), 50u);
  std::map<Kind, int> bought;
  int loans[10] = {};
  int unlocks[10] = {};
  for (const auto& r : purchases) {
    const auto& p = r.purchase;
    SCOPED_TRACE(PurchasePolicy::describe(p) + " at " + std::to_string(r.playSeconds));
    ++bought[p.kind];
    // Paid in full from what was there, never more.
    ASSERT_GE(r.moneyBefore, p.price);
    EXPECT_EQ(r.moneyAfter, r.moneyBefore - p.price);
    // The price and the conditions, from the tables.
    switch (p.kind) {
      case Kind::Unlock:
        EXPECT_FALSE(r.unlockedBefore);
        EXPECT_EQ(p.price, DataManager::AREA_UNLOCK_MONEY[p.area]);
        ++unlocks[p.area];
        break;
      case Kind::Loan:
        EXPECT_TRUE(r.unlockedBefore);
        EXPECT_LT(r.loansBefore, 1000);
        EXPECT_EQ(p.price, static_cast<Money>(static_cast<double>(DataManager::AREA_UNLOCK_MONEY[p.area]) *
                                              std::pow(DataManager::AREA_NUM_MONEY_GROWTH, r.loansBefore)));
        ++loans[p.area];
        break;
      case Kind::OfficeLevel:
        EXPECT_TRUE(r.unlockedBefore);
        EXPECT_FALSE(r.levelHeldBefore);
        EXPECT_GE(r.loansBefore, DataManager::AREA_LV_UNLOCK_CONDITIONS[p.area][p.level - 2]);
        EXPECT_EQ(p.price, DataManager::AREA_LV_UNLOCK_MONEY[p.area][p.level - 2]);
        break;
      case Kind::TapLevel:
        EXPECT_EQ(p.level, r.tapLvBefore + 1);
        EXPECT_GE(r.tapsBefore, static_cast<std::uint64_t>(DataManager::TAP_LEVEL_UNLOCK_CONDITIONS[r.tapLvBefore]));
        EXPECT_EQ(p.price, DataManager::TAP_LEVEL_UP_MONEY[r.tapLvBefore]);
        break;
    }
  }
  // The state at the end is exactly what the purchases made of it.
  const DataManager& dm = run_->state();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dm.getAreaNum(i), unlocks[i] + loans[i]);
  }
  EXPECT_EQ(dm.getTapLv(), 1 + bought[Kind::TapLevel]);
  EXPECT_GT(bought[Kind::OfficeLevel], 0);
}

TEST_F(EconomySimulationTest, OfflinePhasesCreditExactlyWhatAddSleepMoneyCredits) {
  ASSERT_EQ(checks_->size(), 5u);  // six sessions, five absences
  int withThefts = 0;
  for (const OfflineCheck& c : *checks_) {
    SCOPED_TRACE(c.record.returnedAt);
    EXPECT_EQ(c.record.balanceLoaded, c.record.balanceAtLeave);  // nothing moved while closed
    EXPECT_EQ(c.ownLoaded, c.record.balanceLoaded);
    EXPECT_EQ(c.record.balanceAfter - c.record.balanceLoaded, c.ownCredit);
    if (c.record.stolen > 0) ++withThefts;
  }
  EXPECT_GT(withThefts, 0);  // the check covers absences with intruders too
}

TEST(EconomySimulationRuns, AreRepeatable) {
  const auto first = economy_test::simulate(economy_test::player(1));
  const auto second = economy_test::simulate(economy_test::player(1));
  ASSERT_EQ(first->purchases().size(), second->purchases().size());
  for (std::size_t i = 0; i < first->purchases().size(); ++i) {
    EXPECT_EQ(first->purchases()[i].playSeconds, second->purchases()[i].playSeconds);
    EXPECT_EQ(first->purchases()[i].moneyAfter, second->purchases()[i].moneyAfter);
  }
  EXPECT_EQ(first->state().getCurrentMoney(), second->state().getCurrentMoney());
  EXPECT_EQ(first->state().getTotalMoney(), second->state().getTotalMoney());
}

TEST(EconomySimulationRuns, PlayerOptionsChangeWhatThePlayerDoes) {
  using Totals = EconomySimulation::Totals;
  PlayerProfile base = economy_test::player(2);
  base.seed = 3;  // a seed whose login bonuses include a boost
  const Totals usual = economy_test::simulate(base)->totals();
  ASSERT_GT(usual.intrudersDrivenOff, 1);
  ASSERT_GT(usual.boostsUsed, 0);
  ASSERT_GT(usual.guardsArmed, 0);
  ASSERT_GT(usual.doorsBroken, 0);
  ASSERT_LT(usual.doorsBroken, usual.doorEvents);

  const struct {
    const char* name;
    void (*change)(PlayerProfile&);
    bool (*holds)(const Totals&);
  } cases[] = {
      {"intruders left alone steal while the game is open",
       [](PlayerProfile& p) { p.driveOffIntruders = false; },
       // only the tutorial's intruder, whom the tutorial makes the player drive off
       [](const Totals& t) { return t.intrudersDrivenOff == 1 && t.intrudersStealingInPlay > 0; }},
      {"boosts never used", [](PlayerProfile& p) { p.useBoosts = false; },
       [](const Totals& t) { return t.boostsUsed == 0; }},
      {"guards never armed", [](PlayerProfile& p) { p.useGuards = false; },
       [](const Totals& t) { return t.guardsArmed == 0; }},
      {"no door broken open", [](PlayerProfile& p) { p.doorShare = 0.0; },
       [](const Totals& t) { return t.doorEvents > 0 && t.doorsBroken == 0; }},
      {"one tap a second cannot break a door", [](PlayerProfile& p) { p.tapsPerSecond = 1.0; },
       [](const Totals& t) { return t.doorEvents > 0 && t.doorsBroken == 0; }},
      {"every door broken open", [](PlayerProfile& p) { p.doorShare = 1.0; },
       [](const Totals& t) { return t.doorEvents > 0 && t.doorsBroken == t.doorEvents; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p = base;
    c.change(p);
    EXPECT_TRUE(c.holds(economy_test::simulate(p)->totals()));
  }
}

}  // namespace
