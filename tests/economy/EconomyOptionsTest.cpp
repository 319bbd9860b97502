// The economy tool's command line.
#include "tools/economy/EconomyOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Outcome = EconomyOptions::Outcome;

// Parsing fills the options object that is passed in and reports the outcome separately. Switches
// such as --no-boosts take no value, so the next option follows at once. useGuards is the control:
// no argument touches it, so it has to keep its default of true.
TEST(EconomyOptions, ReadsThePlayer) {
  EconomyOptions o;
  std::string error;
  ASSERT_EQ(EconomyOptions::parse({"--taps-per-second", "5.5", "--sessions", "4", "--session-minutes", "20",
                                   "--door-share", "0.5", "--ignore-intruders", "--no-boosts", "--days", "30",
                                   "--seed", "7", "--out", "report", "--data-dir", "save"},
                                  o, error),
            Outcome::Run)
      << error;
  EXPECT_EQ(o.player.tapsPerSecond, 5.5);
  EXPECT_EQ(o.player.sessionsPerDay, 4);
  EXPECT_EQ(o.player.sessionMinutes, 20.0);
  EXPECT_EQ(o.player.doorShare, 0.5);
  EXPECT_FALSE(o.player.driveOffIntruders);
  EXPECT_FALSE(o.player.useBoosts);
  EXPECT_TRUE(o.player.useGuards);
  EXPECT_EQ(o.player.days, 30);
  EXPECT_EQ(o.player.seed, 7u);
  EXPECT_EQ(o.outDir, "report");
  EXPECT_EQ(o.dataDir, "save");

  EconomyOptions defaults;
  ASSERT_EQ(EconomyOptions::parse({}, defaults, error), Outcome::Run);
  EXPECT_EQ(defaults.outDir, "build/economy");
  EXPECT_TRUE(defaults.dataDir.empty());
  // Help wins even after a valid option, and no run is started.
  EXPECT_EQ(EconomyOptions::parse({"--days", "2", "--help"}, defaults, error), Outcome::Help);
}

// The last three cases hold values that fail only in combination or by range: 23 hours and 90
// minutes make 24.5 hours, more than a day, and the start lies 483,647 seconds, under six days,
// before 2147483647, the last signed 32-bit time.
TEST(EconomyOptions, RefusesWhatMakesNoSense) {
  const struct {
    std::vector<std::string> args;
    const char* complaint;
  } cases[] = {
      {{"--taps-per-second", "0"}, "--taps-per-second"},
      {{"--taps-per-second", "3x"}, "--taps-per-second"},
      {{"--door-share", "1.5"}, "--door-share"},
      {{"--days", "0"}, "--days"},
      {{"--sessions"}, "needs a value"},
      {{"--colour", "red"}, "unknown option"},
      {{"extra"}, "unknown argument"},
      {{"--sessions", "12", "--session-minutes", "90"}, "sessions overlap"},
      {{"--day-hours", "23", "--session-minutes", "90"}, "next day"},
      {{"--start", "2147000000"}, "2038"},
  };
  for (const auto& c : cases) {
    EconomyOptions o;
    std::string error;
    // The message names the first argument, so a case needs at least one.
    EXPECT_EQ(EconomyOptions::parse(c.args, o, error), Outcome::Error) << c.args.front();
    EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
  }
}

}  // namespace
