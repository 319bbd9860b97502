// The economy tool's speed: a simulated year of the default player (3 sessions a day of 10 min at
// 3 taps a second, about 1.6 million taps, 1,095 saves and loads) must take well under 10 s on
// one core.
#include "engine/base/Log.h"
#include "state/DataManager.h"
#include "tools/economy/EconomySimulation.h"
#include "tools/economy/PlayerProfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_SimulateYearOfDefaultPlayer(benchmark::State& state) {
  namespace fs = std::filesystem;
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  engine::Log::setStderrEnabled(false);
  const fs::path folder = fs::temp_directory_path() / ("loan-office-economy-bench-" + std::to_string(::getpid()));
  double taps = 0.0;
  for (auto _ : state) {
    EconomySimulation sim(PlayerProfile{}, folder.string());
    sim.run();
    taps = static_cast<double>(sim.state().getTotalTaped());
    benchmark::DoNotOptimize(taps);
  }
  engine::Log::setStderrEnabled(true);
  std::error_code ec;
  fs::remove_all(folder, ec);
  state.counters["taps"] = taps;
  state.counters["days"] = PlayerProfile{}.days;
}
BENCHMARK(BM_SimulateYearOfDefaultPlayer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
