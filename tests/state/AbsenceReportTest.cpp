// The report of a time away that the credit for it keeps: its parts against what was credited.
#include "state/DataManager.h"
#include "tests/state/StateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using state_test::ClockScope;
using state_test::lend;

constexpr int T = 1420070400;  // the moment the player leaves
constexpr int HOUR = 3600;

class AbsenceReportTest : public ::testing::Test {
 protected:
  void SetUp() override { state_test::removeSaveFiles(); }
  void TearDown() override { state_test::removeSaveFiles(); }
  // Saves at T and reads the file back, as going to the background and returning does, then
  // comes back `away` seconds later.
  void leaveAndReturn(DataManager& dm, std::int64_t away) {
    clock.set(T);
    dm.save();
    dm.load();
    clock.set(T + away);
    dm.addSleepMoney();
  }
  ClockScope clock{T};
};

TEST_F(AbsenceReportTest, ThePartsOfTheCreditAddUpToWhatWasCredited) {
  enum Schedule { NONE, FROM_LEAVING, PRESENT_WHEN_LEAVING };
  const struct {
    const char* name;
    int rate;  // unboosted yen a second
    int fever, mini, defence, miniDefence;
    Schedule schedule;
    std::int64_t away;
    Money income, boostIncome;
    std::int64_t visits;
    Money taken;
    int fullGuards, halfGuards;
    Money blocked, credited;
  } cases[] = {
      {"ten minutes, nothing else", 10, 0, 0, 0, 0, NONE, 600, 6000, 0, 0, 0, 0, 0, 0, 6000},
      {"both boosts", 1, 60, 30, 0, 0, NONE, 100, 430, 390, 0, 0, 0, 0, 0, 430},
      {"eight hours, one theft", 10, 0, 0, 0, 0, FROM_LEAVING, 8 * HOUR, 288000, 0, 1, 72000, 0, 0, 0, 216000},
      {"eight hours, the full guard", 10, 0, 0, 1, 0, FROM_LEAVING, 8 * HOUR, 288000, 0, 1, 0, 1, 0, 72000, 288000},
      {"eight hours, the half guard", 10, 0, 0, 0, 1, FROM_LEAVING, 8 * HOUR, 288000, 0, 1, 36000, 0, 1, 36000, 252000},
      {"two visits, both guards", 10, 0, 0, 1, 1, FROM_LEAVING, 13 * HOUR, 468000, 0, 2, 36000, 1, 1, 108000, 432000},
      {"a boost and a theft", 10, 60, 0, 0, 0, FROM_LEAVING, 8 * HOUR, 290400, 3000, 1, 72000, 0, 0, 0, 218400},
      {"a theft larger than the earnings", 10, 0, 0, 0, 0, PRESENT_WHEN_LEAVING, 300, 3000, 0, 1, 72000, 0, 0, 0, 0},
      {"ten years", 10, 0, 0, 0, 0, FROM_LEAVING, 315360000, 3153600000ULL, 0, 21899, 21899ULL * 72000, 0, 0, 0,
       3153600000ULL - 21899ULL * 72000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_test::removeSaveFiles();
    DataManager dm;
    lend(dm, 1, c.rate * 2);  // debtor 1 pays 0.5 a second a loan
    dm.setFeverTime(c.fever);
    dm.setMiniFeverTime(c.mini);
    dm.setDefenceState(c.defence);
    dm.setMiniDefenceState(c.miniDefence);
    if (c.schedule != NONE) {
      clock.set(c.schedule == PRESENT_WHEN_LEAVING ? T - 7000 : T);
      dm.initImpedimentTime();
      dm.setImpedimentState(c.schedule == PRESENT_WHEN_LEAVING ? 1 : 0);
    }

    leaveAndReturn(dm, c.away);

    const AbsenceReport& r = dm.getAbsenceReport();
    EXPECT_TRUE(r.pending);
    EXPECT_EQ(r.away, c.away);
    EXPECT_EQ(r.feverSeconds, std::min<std::int64_t>(c.fever, c.away));
    EXPECT_EQ(r.miniFeverSeconds, std::min<std::int64_t>(c.mini, c.away));
    EXPECT_EQ(r.income, c.income);
    EXPECT_EQ(r.boostIncome, c.boostIncome);
    EXPECT_EQ(r.plainIncome() + r.boostIncome, r.income);
    EXPECT_EQ(r.visits, c.visits);
    EXPECT_EQ(r.taken, c.taken);
    EXPECT_EQ(r.taken, dm.getImpedimentTotalMoney());
    EXPECT_EQ(r.fullGuards, c.fullGuards);
    EXPECT_EQ(r.halfGuards, c.halfGuards);
    EXPECT_EQ(r.blocked, c.blocked);
    EXPECT_EQ(r.taken + r.blocked, static_cast<Money>(r.visits) * 7200 * c.rate);  // each visit: 7200 s of income
    EXPECT_EQ(r.credited, c.credited);
    EXPECT_EQ(r.credited, dm.getCurrentMoney());
    EXPECT_EQ(r.credited, r.income > r.taken ? r.income - r.taken : 0);
  }
}

// Absences the player has not been told of add up; one the credit ignores (never saved, a clock
// set back) adds nothing and leaves the untold one as it was.
TEST_F(AbsenceReportTest, UntoldAbsencesAddUpUntilCleared) {
  DataManager dm;
  lend(dm, 1, 20);  // 10 yen a second
  clock.set(T + 5000);
  dm.addSleepMoney();  // never saved
  EXPECT_FALSE(dm.getAbsenceReport().pending);

  leaveAndReturn(dm, 600);
  leaveAndReturn(dm, -100);  // the clock set back
  EXPECT_EQ(dm.getAbsenceReport().away, 600);
  leaveAndReturn(dm, 1200);

  const AbsenceReport& r = dm.getAbsenceReport();
  EXPECT_TRUE(r.pending);
  EXPECT_EQ(r.away, 1800);
  EXPECT_EQ(r.income, 18000u);
  EXPECT_EQ(r.credited, dm.getCurrentMoney());

  dm.clearAbsenceReport();
  EXPECT_FALSE(dm.getAbsenceReport().pending);
  leaveAndReturn(dm, 300);
  EXPECT_EQ(dm.getAbsenceReport().away, 300);
  EXPECT_EQ(dm.getAbsenceReport().credited, 3000u);
}

}  // namespace
