// Helpers for the economy tool's tests: UTC days, a quiet log, and a short simulation in a save
// folder of its own.
#pragma once

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tools/economy/EconomySimulation.h"
#include "tools/economy/PlayerProfile.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace economy_test {

// The simulated days are UTC days, as in the tool; the game's log stays off stderr meanwhile.
class QuietUtc {
 public:
  QuietUtc() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    engine::Log::setStderrEnabled(false);
  }
  ~QuietUtc() { engine::Log::setStderrEnabled(true); }
};

inline std::string saveFolder() { return engine::FileUtils::getInstance().getWritablePath() + "economy/"; }

// The default player over `days` days (unless the profile says otherwise).
inline PlayerProfile player(int days) {
  PlayerProfile p;
  p.days = days;
  return p;
}

inline std::unique_ptr<EconomySimulation> simulate(const PlayerProfile& p) {
  QuietUtc quiet;
  auto sim = std::make_unique<EconomySimulation>(p, saveFolder());
  sim->run();
  return sim;
}

}  // namespace economy_test
