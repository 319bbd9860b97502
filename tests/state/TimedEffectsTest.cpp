// Boost countdowns, guards, intruders, the share and ad timers, and the income credited for the
// time the game was closed.
#include "state/DataManager.h"
#include "tests/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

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
      {"warm return: a spent boost keeps its flag", 10, 30, 20, true, 100, 10 * (150 + 60 + 70), 0, 0, true, true},
      {"one second of the boost left", 10, 60, 0, false, 59, 2950, 1, 0, true, false},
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
  LogCapture log;
  dm.addSleepMoney();

  // Arrivals every 14400 s; the last one arrives at the moment of return and is still there.
  const Money thefts = away / 14400 - 1;
  EXPECT_EQ(dm.getCurrentMoney(), 10u * away - thefts * 72000);
  EXPECT_EQ(dm.getImpedimentTotalMoney(), thefts * 72000);
  EXPECT_EQ(dm.getImpedimentState(), 1);
  EXPECT_EQ(dm.getImpedimentTime(), T + away);
  // One line sums the thefts up.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"addTime: 315360000", "FeverTime: 0, MiniFeverTime: 0", "fixed addTime: 315360000",
                                      "sleep add money = 3153600000.000000",
                                      "sleep impediment money = " + std::to_string(10u * away - thefts * 72000) +
                                          ".000000 (21899 intruders)",
                                      "打扰的最后出现时间: " + std::to_string(T + away)}));
}

// What a long absence comes to, worked out from the tables one step at a time: the income of the
// whole absence in doubles, then every intruder visit that is over, in turn, taking
// IMPEDIMENT_LOSS_SECONDS of the unboosted income (the full guard taking the first on itself, the
// half guard halving the next in single precision), each theft subtracted in doubles.
struct AbsenceOutcome {
  Money credit = 0;
  Money stolen = 0;
  std::int64_t lastArrival = 0;
  int present = 0;
  int miniDefenceAfter = 0;
};
AbsenceOutcome creditOneByOne(double base, std::int64_t away, std::int64_t firstArrival, bool presentWhenLeaving,
                              bool defence, bool miniDefence, std::int64_t now) {
  AbsenceOutcome out;
  const Money loss = toMoney(base * DataManager::IMPEDIMENT_LOSS_SECONDS);
  double total = base * static_cast<double>(away);
  out.lastArrival = firstArrival;
  std::int64_t arrival = presentWhenLeaving ? firstArrival : firstArrival + DataManager::IMPEDIMENT_INTERVAL;
  for (; arrival <= now; arrival += DataManager::IMPEDIMENT_INTERVAL) {
    out.lastArrival = arrival;
    out.present = arrival + DataManager::IMPEDIMENT_STAY > now ? 1 : 0;
    if (out.present) break;
    Money theft = loss;
    if (defence) {
      defence = false;
      theft = 0;
    } else if (miniDefence) {
      miniDefence = false;
      theft = toMoney(static_cast<double>(static_cast<float>(loss) * 0.5f));
    }
    total -= static_cast<double>(theft);
    out.stolen += theft;
  }
  out.credit = toMoney(total);
  out.miniDefenceAfter = miniDefence ? 1 : 0;
  return out;
}

// Long absences of players far into the game, where the amounts pass 2^53 and every theft rounds:
// the credit is the same to the yen as taking the thefts one by one.
TEST_F(TimedEffectsTest, LongAbsencesCreditToTheYen) {
  constexpr std::int64_t tenYears = std::int64_t{10} * 365 * 86400;
  // Office levels held: none, levels 2 and 3 (areaLv 111), or every one (1111).
  constexpr int NO_LEVELS = 0, TWO_LEVELS = 110, ALL_LEVELS = 1110;
  // The income multiplier of those levels: the product of theirs.
  auto magnification = [](int levels) {
    const auto& mag = DataManager::MAGNIFICATION;
    return levels == ALL_LEVELS ? mag[1] * mag[2] * mag[3] : levels == TWO_LEVELS ? mag[1] * mag[2] : mag[0];
  };
  struct Debtor {
    int index, loans, levels;
  };
  struct Case {
    const char* name;
    std::vector<Debtor> debtors;
    bool defence = false;
    bool miniDefence = false;
    bool presentWhenLeaving = false;  // an intruder who came 7000 s before the player left
    std::int64_t away = tenYears;
  };
  // A player well into the game: every debtor, with more loans and office levels further down.
  std::vector<Debtor> everyDebtor;
  for (int i = 0; i < 10; ++i) everyDebtor.push_back({i, 50 * (i + 1) + 1, i % 2 ? ALL_LEVELS : TWO_LEVELS});
  const Case cases[] = {
      {.name = "fractional rate", .debtors = {{0, 7, NO_LEVELS}}},
      {.name = "both guards", .debtors = {{8, 100, ALL_LEVELS}}, .defence = true, .miniDefence = true},
      {.name = "half guard, an intruder there when leaving", .debtors = {{7, 1000, ALL_LEVELS}}, .miniDefence = true,
       .presentWhenLeaving = true},
      {.name = "every debtor, thirty days", .debtors = everyDebtor, .miniDefence = true, .away = 30 * 86400},
      {.name = "the largest rate", .debtors = {{9, 1000, ALL_LEVELS}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state_test::removeSaveFiles();
    DataManager dm;
    double base = 0.0;
    for (const Debtor& d : c.debtors) {
      lend(dm, d.index, d.loans);
      dm.addAreaLv(d.index, d.levels);
      base += static_cast<double>(d.loans) * DataManager::AREA_GET_MIN_MONEY[d.index] * magnification(d.levels);
    }
    dm.setDefenceState(c.defence);
    dm.setMiniDefenceState(c.miniDefence);
    const std::int64_t arrival = c.presentWhenLeaving ? T - 7000 : T;
    clock.set(arrival);
    dm.initImpedimentTime();
    if (c.presentWhenLeaving) dm.setImpedimentState(1);
    leaveAt(dm, clock, T);
    clock.set(T + c.away);

    dm.addSleepMoney();

    const AbsenceOutcome expected =
        creditOneByOne(base, c.away, arrival, c.presentWhenLeaving, c.defence, c.miniDefence, T + c.away);
    EXPECT_EQ(dm.getCurrentMoney(), expected.credit);
    EXPECT_EQ(dm.getImpedimentTotalMoney(), expected.stolen);
    EXPECT_EQ(dm.getImpedimentTime(), expected.lastArrival);
    EXPECT_EQ(dm.getImpedimentState(), expected.present);
    EXPECT_EQ(dm.getDefenceItemState(), 0);
    EXPECT_EQ(dm.getMiniDefenceItemState(), expected.miniDefenceAfter);
  }
}

// The thefts of an absence are taken at once; the result must be bit for bit what subtracting
// them one at a time in doubles gives, rounding included.
TEST(SubtractLossesTest, MatchesSubtractingOneByOne) {
  auto oneByOne = [](double total, double loss, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) total -= loss;
    return total;
  };
  const double two53 = 9007199254740992.0;
  const struct {
    double total, loss;
    std::int64_t count;
  } cases[] = {
      {3153600000.0, 72000.0, 21899},                   // exact all the way
      {1e3 + 0.123, 7.0, 1000},                         // a fraction, down through zero and beyond
      {3e19, 7.2e14 + 1.0, 40000},                      // every step rounds
      {two53 + 2.0, 3.0, 100000},                       // an exact half unit: ties to even
      {2.0 * two53, 1.0, 100000},                       // below half a unit: nothing changes
      {-5.5, 1e15 + 3.0, 50000},                        // negative and growing
      {1e300, 1e290, 20000},                            // huge magnitudes
      {123.0, 0.0, 5000},                               // nothing taken
      {0.0, 0.1, 100000},                               // a loss that is no multiple of any unit
      {std::numeric_limits<double>::infinity(), 5.0, 10},
  };
  for (const auto& c : cases) {
    const double expected = oneByOne(c.total, c.loss, c.count);
    const double got = DataManager::subtractLosses(c.total, c.loss, c.count);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
        << c.total << " - " << c.count << " x " << c.loss << ": " << got << " instead of " << expected;
  }
  // Random totals, losses and counts over many magnitudes.
  std::mt19937_64 random(13);
  for (int n = 0; n < 300; ++n) {
    const double total = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 90) - 60) *
                         (random() % 4 == 0 ? -1.0 : 1.0);
    const double loss = std::ldexp(static_cast<double>(random() >> (11 + random() % 50)), static_cast<int>(random() % 40));
    const std::int64_t count = static_cast<std::int64_t>(random() % 30000);
    const double expected = oneByOne(total, loss, count);
    const double got = DataManager::subtractLosses(total, loss, count);
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
        << std::hexfloat << total << " - " << count << " x " << loss << ": " << got << " instead of " << expected;
  }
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

// While playing, a schedule far behind the clock (a save without one, a clock that jumped
// ahead) settles every visit already over at once, at the rate of a theft while playing; one
// visit over at most is left to the once-a-second check as usual.
TEST_F(TimedEffectsTest, VisitsAlreadyOverAreSettledAtOnce) {
  const struct {
    const char* name;
    std::int64_t ago;  // the schedule's time before now; -1: never set
    int state;
    bool shown;
    std::int64_t visits;
    std::int64_t timeAfter;  // before now; -1: now
    int stateAfter;
  } cases[] = {
      {"never set", -1, 0, false, 0, 0, 0},
      {"never set, marked present by the footer", -1, 1, false, 0, 0, 0},
      {"one visit over", 21601, 0, false, 0, 21601, 0},
      {"two visits over", 36000, 0, false, 2, 7200, 0},
      {"two over and the newest under way", 45000, 0, false, 2, 1800, 1},
      {"ten hours on with him on screen", 36000, 1, true, 3, 7200, 0},
      {"marked present, the schedule not yet moved to him", 40000, 1, false, 2, 11200, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager dm;
    earn(dm, 1);
    dm.addCurrentMoney(100000);
    while (dm.getTutorialState() < 15) dm.addTutorialState();
    if (c.ago >= 0) {
      clock.set(T - c.ago);
      dm.initImpedimentTime();
    }
    clock.set(T);
    dm.setImpedimentState(c.state);

    Money taken = 1;
    EXPECT_EQ(dm.settleImpediments(c.shown, taken), c.visits);
    EXPECT_EQ(taken, static_cast<Money>(c.visits) * 7200);
    EXPECT_EQ(dm.getCurrentMoney(), 100000 - taken);
    EXPECT_EQ(dm.getImpedimentTotalMoney(), taken);
    EXPECT_EQ(dm.getImpedimentTime(), T - c.timeAfter);
    EXPECT_EQ(dm.getImpedimentState(), c.stateAfter);
  }
}

// Both boosts count down the same way: a boost ends when its countdown reaches 0 or passes it,
// and runs on with one second left.
TEST_F(TimedEffectsTest, BoostCountdown) {
  const struct {
    int elapsed;
    int left;
    bool running;
  } cases[] = {{59, 1, true}, {60, 0, false}, {63, 0, false}, {0, 60, true}};
  for (const bool mini : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE((mini ? "x3 boost, " : "x5 boost, ") + std::to_string(c.elapsed) + " s");
      DataManager dm;
      if (mini) {
        dm.setMiniFeverTime();
        dm.setMiniFeverTimeFlg(true);
        dm.decMiniFeverTime(c.elapsed);
        EXPECT_EQ(dm.getMiniFeverTime(), c.left);
        EXPECT_EQ(dm.getMiniFeverTimeFlg(), c.running);
        EXPECT_FALSE(dm.getFeverTimeFlg());
      } else {
        dm.setFeverTime();
        dm.setFeverTimeFlg(true);
        dm.decFeverTime(c.elapsed);
        EXPECT_EQ(dm.getFeverTime(), c.left);
        EXPECT_EQ(dm.getFeverTimeFlg(), c.running);
        EXPECT_FALSE(dm.getMiniFeverTimeFlg());
      }
    }
  }
}

// A theft is two hours of the unboosted income, whether a boost runs or not.
TEST_F(TimedEffectsTest, ATheftDuringABoostTakesTheUnboostedRate) {
  for (const auto& [fever, mini] : {std::pair{true, false}, {false, true}, {true, true}}) {
    DataManager dm;
    earn(dm, 10);
    dm.setFeverTimeFlg(fever);
    dm.setMiniFeverTimeFlg(mini);
    EXPECT_EQ(dm.getImpedimentMoneyNonShield(), 72000u) << fever << mini;
    EXPECT_EQ(dm.getImpedimentMoney(), 72000u) << fever << mini;
  }
}

// An intruder there when the player left takes its share once it has stayed 7200 s, not before.
TEST_F(TimedEffectsTest, AnIntruderLeavesWithTheMoneyAtExactlyTwoHours) {
  for (const auto& [age, taken] : {std::pair{7199, false}, {7200, true}}) {
    state_test::removeSaveFiles();
    DataManager dm;
    earn(dm, 10);
    clock.set(T - 100);
    dm.initImpedimentTime();
    dm.setImpedimentState(1);
    leaveAt(dm, clock, T);
    clock.set(T - 100 + age);

    dm.addSleepMoney();

    EXPECT_EQ(dm.getImpedimentState(), taken ? 0 : 1) << age;
    EXPECT_EQ(dm.getImpedimentTotalMoney(), taken ? 72000u : 0u) << age;
  }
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
