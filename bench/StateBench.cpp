// Costs of the game state's hot and heavy operations: saving, loading, the offline credit after an
// absence of one day and of ten years (about 22,000 intruders), the tap value (which reads its
// data file) and the income rate the header bar asks for every frame.
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "state/DataManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int LEAVE = 1420070400;

// A player well into the game: every debtor unlocked with loans and office levels, some medals,
// items and stories.
DataManager midGame() {
  DataManager dm;
  for (int i = 0; i < 10; ++i) {
    dm.setAreaUnlock(i);
    for (int n = 0; n < 50 * (i + 1); ++n) dm.addAreaNum(i);
    dm.addAreaLv(i, i % 2 ? 1110 : 110);
  }
  for (int i = 0; i < 25; i += 2) dm.setAchivement(i);
  for (int i = 0; i < 4; ++i) dm.addTapLv();
  dm.addCurrentMoney(123456789012345ULL);
  dm.addDefenceItem();
  dm.setMiniDefenceState(1);
  return dm;
}

std::shared_ptr<engine::ManualClock> installClock() {
  auto clock = std::make_shared<engine::ManualClock>(LEAVE);
  engine::Clock::setCurrent(clock);
  return clock;
}

void BM_Save(benchmark::State& state) {
  installClock();
  DataManager dm = midGame();
  for (auto _ : state) dm.save();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
  installClock();
  midGame().save();
  DataManager dm;
  for (auto _ : state) dm.load();
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The offline credit after an absence of `state.range(0)` days, the intruder schedule running.
void BM_AddSleepMoney(benchmark::State& state) {
  auto clock = installClock();
  DataManager left = midGame();
  left.initImpedimentTime();
  left.save();
  left.load();  // the save time becomes the time the absence counts from
  const std::int64_t away = state.range(0) * 86400;
  engine::Log::setStderrEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    DataManager dm = left;
    clock->set(LEAVE + away);
    state.ResumeTiming();
    dm.addSleepMoney();
    benchmark::DoNotOptimize(dm.getCurrentMoney());
  }
  engine::Log::setStderrEnabled(true);
}
BENCHMARK(BM_AddSleepMoney)->ArgName("days")->Arg(1)->Arg(10 * 365)->Unit(benchmark::kMicrosecond);

void BM_GetTapPoint(benchmark::State& state) {
  DataManager dm = midGame();
  for (auto _ : state) benchmark::DoNotOptimize(dm.getTapPoint());
}
BENCHMARK(BM_GetTapPoint)->Unit(benchmark::kMicrosecond);

void BM_GetTotalPointSecond(benchmark::State& state) {
  DataManager dm = midGame();
  dm.setFeverTimeFlg(true);
  for (auto _ : state) benchmark::DoNotOptimize(dm.getTotalPointSecond());
}
BENCHMARK(BM_GetTotalPointSecond);

}  // namespace

// Saves go to a throw-away folder, never the player's own.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("loan-office-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::FileUtils::getInstance().setWritablePath(dir.string() + "/");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
