// The local date follows the time zone in force when it is read, so a player who travels or
// changes the zone while the game runs gets the day of the new zone.
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace {

using engine::Clock;

TEST(ClockZoneTest, TheLocalDateFollowsAChangeOfZone) {
  const char* before = std::getenv("TZ");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  Clock::setCurrent(std::make_shared<engine::ManualClock>(1420113600));  // 2015-01-01 12:00 UTC

  // POSIX zone strings: "XXX-14" is fourteen hours east of UTC, "XXX11" eleven hours west.
  const struct {
    const char* zone;
    int date;
  } cases[] = {{"UTC0", 20150101}, {"XXX-14", 20150102}, {"XXX11", 20150101}, {"XXX-13", 20150102}, {"UTC0", 20150101}};
  for (const auto& c : cases) {
    ::setenv("TZ", c.zone, 1);
    EXPECT_EQ(Clock::localDate(), c.date) << c.zone;
  }

  if (saved) {
    ::setenv("TZ", saved->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
  Clock::setCurrent(nullptr);
}

}  // namespace
