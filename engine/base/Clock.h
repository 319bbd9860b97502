// Wall-clock time for the game's rules: whole seconds since the Unix epoch, from the system or
// from a manual clock that tests and headless runs move by hand.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Current time in whole seconds since the epoch.
  virtual std::int64_t now() const = 0;

  // The clock every rule reads; the system clock unless another was installed.
  static Clock& current();
  static void setCurrent(std::shared_ptr<Clock> clock);
  // Local calendar date of current().now() as yyyymmdd, in the time zone in force at the call.
  static int localDate();
  // Local calendar time of an epoch second, in the time zone in force at the call.
  static std::tm localTime(std::int64_t epochSeconds);
};

class SystemClock : public Clock {
 public:
  std::int64_t now() const override;
};

// A clock that only moves when told. Fractions of a second accumulate, now() gives whole seconds.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::int64_t start = 0) : seconds_(static_cast<double>(start)) {}
  std::int64_t now() const override;
  void set(std::int64_t epochSeconds) { seconds_ = static_cast<double>(epochSeconds); }
  void advance(double seconds) { seconds_ += seconds; }

 private:
  double seconds_;
};

}  // namespace engine
