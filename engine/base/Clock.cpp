// System and manual clocks.
#include "engine/base/Clock.h"

#include <cmath>
#include <ctime>

namespace engine {

namespace {
std::shared_ptr<Clock>& installed() {
  static std::shared_ptr<Clock>* clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
  return *clock;
}
}  // namespace

Clock& Clock::current() { return *installed(); }

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
  installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

int Clock::localDate() {
  const std::tm tm = localTime(current().now());
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

std::tm Clock::localTime(std::int64_t epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  // localtime_r keeps the zone it first read; the player may have travelled or changed the
  // zone since, so it is read again (the zone setting and the zone file, when either changed).
  tzset();
  localtime_r(&t, &tm);
  return tm;
}

std::int64_t SystemClock::now() const { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int64_t ManualClock::now() const { return static_cast<std::int64_t>(std::floor(seconds_)); }

}  // namespace engine
