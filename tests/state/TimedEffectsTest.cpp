// Boost countdowns, guards, intruders, the share and ad timers, and the income credited for the
// time the game was closed.
#include "state/DataManager.h"
#include "tests/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using state_test::ClockScope;
using state_test::lend;
using state_test::LogCapture;

constexpr int T = 1420070400;  // the moment the player leaves

// Debtor 1 earns 0.5 a second per loan, so `rate` / 0.5 loans give an unboosted rate of `rate`.
void earn(DataManager& dm, int rate) { lend(dm, 1, rate * 2); }

// Saves at `t` and reads the file back, as going to the background and returning does.
void leaveAt(DataManager& dm, ClockScope& clock, int t) {
  clock.set(t);
  dm.save();
  dm.load();
}

class TimedEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { state_test::removeSaveFiles(); }
  void TearDown() override { state_test::removeSaveFiles(); }
  ClockScope clock{T};
};

TEST_F(TimedEffectsTest, OfflineIncomeWithBoosts) {
  const struct {
    const char* name;
    int rate;
    int fever, mini;     // boost seconds left when leaving
    bool flagsOn;        // a warm return: the running flags still set in memory
    int away;
    Money credit;
    int feverAfter, miniAfter;
    bool feverFlg, miniFlg;
  } cases[] = {
      {"plain ten minutes", 10, 0, 0, false, 600, 6000, 0, 0, false, false},
      {"same second", 10, 0, 0, false, 0, 0, 0, 0, false, false},
      {"x5 boost used up", 10, 60, 0, false, 100, 3400, 0, 0, false, false},
      {"both boosts used up", 1, 60, 30, false, 100, 430, 0, 0, false, false},
      {"30 s of a 60 s boost", 10, 60, 0, false, 30, 1500, 30, 0, true, false},
      {"warm return, same credit", 10, 60, 0, true, 30, 1500, 30, 0, true, false},
      {"x3 boost left over", 2, 0, 60, false, 20, 120, 0, 40, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_test::removeSaveFiles();
    DataManager dm;
    earn(dm, c.rate);
    dm.setFeverTime(c.fever);
    dm.setMiniFeverTime(c.mini);
    dm.setFeverTimeFlg(c.flagsOn && c.fever > 0);
    dm.setMiniFeverTimeFlg(c.flagsOn && c.mini > 0);
    leaveAt(dm, clock, T);
    clock.set(T + c.away);

    dm.addSleepMoney();

    EXPECT_EQ(dm.getCurrentMoney(), c.credit);
    EXPECT_EQ(dm.getFeverTime(), c.feverAfter);
    EXPECT_EQ(dm.getMiniFeverTime(), c.miniAfter);
    EXPECT_EQ(dm.getFeverTimeFlg(), c.feverFlg);
    EXPECT_EQ(dm.getMiniFeverTimeFlg(), c.miniFlg);
  }
}

TEST_F(TimedEffectsTest, OfflineIncomeLogsEachStep) {
  DataManager dm;
  earn(dm, 1);
  dm.setFeverTime(60);
  dm.setMiniFeverTime(30);
  leaveAt(dm, clock, T);
  clock.set(T + 100);
  LogCapture log;
  dm.addSleepMoney();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"addTime: 100", "FeverTime: 60, MiniFeverTime: 30",
                                                   "fixed addTime: 40", "sleep add money = 430.000000"}));
}

TEST_F(TimedEffectsTest, ClockSetBackCreditsNothing) {
  DataManager dm;
  earn(dm, 10);
  dm.setFeverTime(60);
  dm.initImpedimentTime();
  leaveAt(dm, clock, T);
  clock.set(T - 100000);
  LogCapture log;
  dm.addSleepMoney();
  EXPECT_TRUE(log.has("不当"));
  EXPECT_EQ(dm.getCurrentMoney(), 0u);
  EXPECT_EQ(dm.getFeverTime(), 60);
  EXPECT_EQ(dm.getImpedimentTime(), T);
}

TEST_F(TimedEffectsTest, NeverSavedCreditsNothing) {
  DataManager dm;
  earn(dm, 10);
  clock.set(T + 1000);
  LogCapture log;
  dm.addSleepMoney();
  EXPECT_EQ(dm.getCurrentMoney(), 0u);
  EXPECT_TRUE(log.lines().empty());
}

// Eight hours away, the intruder schedule starting at the moment of leaving: one intruder has
// come and gone with 7200 s of income, a second one has just arrived and is still there.
TEST_F(TimedEffectsTest, EightHoursAwayWithIntruders) {
  const struct {
    const char* name;
    int defence, miniDefence;
    Money credit, stolen;
    int defenceAfter, miniDefenceAfter;
    const char* guardLog;
  } cases[] = {
      {"no guard", 0, 0, 288000 - 72000, 72000, 0, 0, nullptr},
      {"full guard", 1, 0, 288000, 0, 0, 0, "屏蔽发动！！"},
      {"half guard", 0, 1, 288000 - 36000, 36000, 0, 0, "50%屏蔽发动！！"},
      {"both guards: only the full one is used", 1, 1, 288000, 0, 0, 1, "屏蔽发动！！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_test::removeSaveFiles();
    DataManager dm;
    earn(dm, 10);
    dm.setDefenceState(c.defence);
    dm.setMiniDefenceState(c.miniDefence);
    clock.set(T);
    dm.initImpedimentTime();
    leaveAt(dm, clock, T);
    clock.set(T + 8 * 3600);
    LogCapture log;

    dm.addSleepMoney();

    EXPECT_EQ(dm.getCurrentMoney(), c.credit);
    EXPECT_EQ(dm.getImpedimentTotalMoney(), c.stolen);
    EXPECT_EQ(dm.getImpedimentState(), 1);
    EXPECT_EQ(dm.getImpedimentTime(), T + 8 * 3600);
    EXPECT_EQ(dm.getDefenceItemState(), c.defenceAfter);
    EXPECT_EQ(dm.getMiniDefenceItemState(), c.miniDefenceAfter);
    if (c.guardLog) {
      EXPECT_TRUE(log.has(c.guardLog));
      EXPECT_TRUE(log.has("before money: 72000"));
    }
    EXPECT_EQ(log.count("sleep impediment money = " + std::to_string(c.credit) + ".000000"), 1);
    EXPECT_TRUE(log.has("打扰的最后出现时间: " + std::to_string(T + 8 * 3600)));
  }
}

TEST_F(TimedEffectsTest, AnIntruderPresentWhenLeavingTakesItsShareOnReturn) {
  DataManager dm;
  earn(dm, 10);
  clock.set(T - 7000);  // it arrived 7000 s before the player left
  dm.initImpedimentTime();
  dm.setImpedimentState(1);
  leaveAt(dm, clock, T);
  clock.set(T + 300);

  dm.addSleepMoney();

  // 300 s earned, 7200 s taken: a loss larger than the earnings credits nothing.
  EXPECT_EQ(dm.getCurrentMoney(), 0u);
  EXPECT_EQ(dm.getImpedimentTotalMoney(), 72000u);
  EXPECT_EQ(dm.getImpedimentState(), 0);
  EXPECT_EQ(dm.getImpedimentTime(), T - 7000);
}

TEST_F(TimedEffectsTest, BeforeTheTutorialsIntruderNothingIsTaken) {
  DataManager dm;
  earn(dm, 10);
  leaveAt(dm, clock, T);
  clock.set(T + 86400);
  LogCapture log;
  dm.addSleepMoney();
  EXPECT_EQ(dm.getCurrentMoney(), 864000u);
  EXPECT_FALSE(log.hasContaining("打扰"));
}

TEST_F(TimedEffectsTest, TenYearsAwayCreditsEveryIntrudersLoss) {
  DataManager dm;
  earn(dm, 10);
  dm.initImpedimentTime();
  leaveAt(dm, clock, T);
  const int away = 10 * 365 * 86400;
  clock.set(T + away);
  engine::Log::setStderrEnabled(false);
  LogCapture log;
  dm.addSleepMoney();
  engine::Log::setStderrEnabled(true);

  // Arrivals every 14400 s; the last one arrives at the moment of return and is still there.
  const Money thefts = away / 14400 - 1;
  EXPECT_EQ(static_cast<Money>(std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
              return l.rfind("sleep impediment money", 0) == 0;
            })),
            thefts);
  EXPECT_EQ(dm.getCurrentMoney(), 10u * away - thefts * 72000);
  EXPECT_EQ(dm.getImpedimentTotalMoney(), thefts * 72000);
  EXPECT_EQ(dm.getImpedimentState(), 1);
}

TEST_F(TimedEffectsTest, HalfGuardHalvesInSinglePrecision) {
  DataManager dm;
  lend(dm, 9, 3);  // 299997 a second: a loss of 2159978400, which a float rounds to 2159978496
  dm.setMiniDefenceState(1);
  LogCapture log;
  EXPECT_EQ(dm.getImpedimentMoney(), 1079989248u);
  EXPECT_EQ(dm.getMiniDefenceItemState(), 0);
  EXPECT_EQ(dm.getImpedimentTotalMoney(), 1079989248u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"50%屏蔽发动！！", "before money: 2159978400",
                                                   "after money: 1079989248"}));
}

TEST_F(TimedEffectsTest, GuardsStayArmedWhenNothingIsTaken) {
  DataManager dm;
  dm.setDefenceState(1);
  dm.setMiniDefenceState(1);
  EXPECT_EQ(dm.getImpedimentMoney(), 0u);
  EXPECT_EQ(dm.getDefenceItemState(), 1);
  EXPECT_EQ(dm.getMiniDefenceItemState(), 1);
}

TEST_F(TimedEffectsTest, ATheftWhilePlayingIgnoresTheGuards) {
  DataManager dm;
  earn(dm, 10);
  dm.setDefenceState(1);
  dm.addCurrentMoney(100000);
  dm.impedimentPenalty(dm.getImpedimentMoneyNonShield());
  EXPECT_EQ(dm.getCurrentMoney(), 28000u);
  EXPECT_EQ(dm.getImpedimentTotalMoney(), 72000u);
  EXPECT_EQ(dm.getDefenceItemState(), 1);
}

TEST_F(TimedEffectsTest, StolenTotalSaturates) {
  DataManager dm;
  dm.addImpedimentTotalMoney(std::numeric_limits<Money>::max() - 1);
  LogCapture log;
  dm.addImpedimentTotalMoney(2);
  EXPECT_EQ(dm.getImpedimentTotalMoney(), std::numeric_limits<Money>::max());
  EXPECT_TRUE(log.has("实绩 impedimentMoney"));
}

TEST_F(TimedEffectsTest, AnIntruderArrivesFourHoursAfterTheLast) {
  DataManager dm;
  dm.initImpedimentTime();
  clock.set(T + 14399);
  EXPECT_FALSE(dm.isImpediment());
  EXPECT_EQ(dm.getImpedimentState(), 0);
  clock.set(T + 14400);
  EXPECT_TRUE(dm.isImpediment());
  EXPECT_EQ(dm.getImpedimentState(), 1);
  EXPECT_FALSE(dm.isImpediment());  // already there
  dm.setImpedimentTime();
  EXPECT_EQ(dm.getImpedimentTime(), T + 14400);
}

TEST_F(TimedEffectsTest, BoostCountdown) {
  DataManager dm;
  dm.setFeverTime();
  dm.setFeverTimeFlg(true);
  dm.decFeverTime(59);
  EXPECT_EQ(dm.getFeverTime(), 1);
  EXPECT_TRUE(dm.getFeverTimeFlg());
  dm.decFeverTime(3);
  EXPECT_EQ(dm.getFeverTime(), 0);
  EXPECT_FALSE(dm.getFeverTimeFlg());

  dm.setMiniFeverTime();
  dm.setMiniFeverTimeFlg(true);
  dm.decMiniFeverTime(60);
  EXPECT_EQ(dm.getMiniFeverTime(), 0);
  EXPECT_FALSE(dm.getMiniFeverTimeFlg());
}

TEST_F(TimedEffectsTest, ShareRewardSpacing) {
  DataManager dm;
  dm.setSnsItemTime();
  const struct {
    int after;
    bool available;
    int wait;
  } cases[] = {{0, false, 14400}, {14399, false, 1}, {14400, true, 0}, {20000, true, 0}};
  for (const auto& c : cases) {
    clock.set(T + c.after);
    EXPECT_EQ(dm.isSnsItem(), c.available) << c.after;
    EXPECT_EQ(dm.getSnsItemInterval(), c.wait) << c.after;
  }
}

TEST_F(TimedEffectsTest, AdTimerStartsAtCreation) {
  DataManager dm;
  EXPECT_EQ(dm.getAdMobTime(), T);
  clock.set(T + 500);
  dm.setAdMobTime();
  EXPECT_EQ(dm.getAdMobTime(), T + 500);
}

}  // namespace
