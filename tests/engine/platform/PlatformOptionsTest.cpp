// The shared command-line options: every option, and the mistakes that must be refused.
#include "engine/platform/PlatformOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A value may follow its option as the next argument or after "=". The seed is the largest
// unsigned 64-bit number, which would not fit a signed type, and a negative now is accepted.
TEST(PlatformOptionsTest, ReadsEveryOptionInBothForms) {
  const auto r = PlatformOptions::parse({"--headless", "--seconds", "2.5", "--screenshot=out.png", "--data-dir",
                                         "/tmp/d", "--now=-86400", "--play", "run.txt", "--seed", "18446744073709551615",
                                         "--sound-log=sounds.txt", "--frame-stats", "frames.txt"});
  ASSERT_TRUE(r.options) << r.error;
  const auto& o = *r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.now, -86400);
  EXPECT_EQ(o.playFile, "run.txt");
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.soundLog, "sounds.txt");
  EXPECT_EQ(o.frameStats, "frames.txt");
  EXPECT_FALSE(o.help);
}

TEST(PlatformOptionsTest, NothingGivenMeansDesktopWithRealTime) {
  const auto r = PlatformOptions::parse(std::vector<std::string>{});
  ASSERT_TRUE(r.options);
  EXPECT_FALSE(r.options->headless);
  // seconds and now are optional values, so "not given" stays distinct from a given 0.
  EXPECT_FALSE(r.options->seconds);
  EXPECT_FALSE(r.options->now);
  EXPECT_TRUE(r.options->screenshot.empty());
}

// A number must be used up whole, so "3s" and "0x10" fail, and "nan" and "inf" are refused
// although they are valid floating-point text. The seed 18446744073709551616 is one past the
// unsigned 64-bit range. An empty value after "=" is an error, and so is a value given to the
// plain switch --headless.
TEST(PlatformOptionsTest, RefusesUnknownOptionsMissingValuesAndBadNumbers) {
  const std::vector<std::vector<std::string>> bad = {
      {"--fullscreen"},
      {"headless"},
      {"--seconds"},
      {"--seconds", "abc"},
      {"--seconds", "3s"},
      {"--seconds", "-1"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds="},
      {"--now", "1.5"},
      {"--now", "99999999999999999999"},
      {"--screenshot"},
      {"--play="},
      {"--headless=yes"},
      {"--seed", "-1"},
      {"--seed", "18446744073709551616"},
      {"--seed", "0x10"},
      {"--sound-log"},
  };
  for (const auto& args : bad) {
    const auto r = PlatformOptions::parse(args);
    // Each refusal must give no options and a reason; args[0] only labels the failing case.
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_FALSE(r.error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace engine
