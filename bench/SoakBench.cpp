// A day of tapping: the game launched as a player starts it, on the busy save with every debtor
// at 1,000 loans, then the telephone (design point 320, 428) tapped a hundred times a minute for
// LOAN_OFFICE_SOAK_HOURS simulated hours (24 unless set), on headless frames of 1/60 s without
// pictures. The resident memory is read at the end of every simulated hour; what matters is the
// growth from hour 1 to the last (aim: under 2 MB over 24 hours). Wall time is reported too.
#include "app/AppDelegate.h"
#include "app/LoanOfficeIdentity.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineReset.h"
#include "engine/platform/Platform.h"
#include "engine/platform/desktop/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "state/DataManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr float kDt = 1.0f / 60;
constexpr std::int64_t kNow = 1767603600;
constexpr long kFramesPerHour = 60L * 60 * 60;
constexpr long kFramesPerTap = 36;  // 100 a minute: down, up, then 34 frames

double residentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The busy save of the tests with every debtor's loans at 1,000.
bool writeBusySave(const std::string& path) {
  auto save = engine::Plist::readFile(std::string(LOAN_OFFICE_FIXTURES) + "/saves/office-busy.plist");
  if (!save || !save->isDictionary()) return false;
  for (int i = 0; i < 10; ++i) save->dict()["_areaNum" + std::to_string(i)] = engine::Value(1000);
  return engine::Plist::writeFile(path, *save);
}

void BM_TappedDay(benchmark::State& state) {
  const char* hoursText = std::getenv("LOAN_OFFICE_SOAK_HOURS");
  const long hours = hoursText && std::atol(hoursText) > 0 ? std::atol(hoursText) : 24;
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("loan-office-soak-" + std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove_all(data);
    fs::create_directories(data);
    engine::Log::setStderrEnabled(false);
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(data.string());
    files.setSearchPaths({engine::FileUtils::executableDir() + "/resources"});
    if (!writeBusySave((data / "data.plist").string())) {
      state.SkipWithError("cannot write the busy save");
      break;
    }
    auto clock = std::make_shared<engine::ManualClock>(kNow);
    engine::Clock::setCurrent(clock);
    // The headless run's audio: silent, its calls not kept.
    auto audio = std::make_shared<engine::SilentAudioEngine>();
    audio->setKeepingCalls(false);
    engine::AudioEngine::setInstance(audio);
    // Textures are real, frames are stepped without pictures, as in a headless run.
    const engine::Size design = LOAN_OFFICE_IDENTITY.designSize;
    auto textures =
        engine::SdlRenderer::createOffscreen(static_cast<int>(design.width), static_cast<int>(design.height));
    engine::TextureCache::getInstance().setRenderer(textures.get());
    engine::Director* director = engine::Director::getInstance();
    // As the launch through the platform: the game's design size and font.
    engine::setDisplayDefaults(LOAN_OFFICE_IDENTITY);
    director->reset();
    director->setRenderer(nullptr);
    DataManager::resetForTests();
    AppDelegate app;
    app.applicationDidFinishLaunching();

    const auto start = std::chrono::steady_clock::now();
    std::vector<double> rss;
    engine::EventDispatcher* input = director->getEventDispatcher();
    const engine::Vec2 telephone(320, 428);
    // Ten seconds to reach the office (splash, loading), then the taps.
    long frame = 0;
    auto step = [&] {
      clock->advance(kDt);
      director->step(kDt);
      ++frame;
      if (frame % kFramesPerHour == 0) {
        rss.push_back(residentMegabytes());
        std::printf("hour %2zu: %.1f MB resident\n", rss.size(), rss.back());
        std::fflush(stdout);
      }
    };
    for (int k = 0; k < 600; ++k) step();
    while (frame < hours * kFramesPerHour) {
      input->dispatchTouchBegan(0, telephone);
      step();
      input->dispatchTouchEnded(0, telephone);
      step();
      for (long k = 2; k < kFramesPerTap; ++k) step();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    app.applicationDidEnterBackground();
    engine::resetEngineAfterRun(director);
    textures.reset();
    state.counters["hours"] = static_cast<double>(hours);
    state.counters["rss_hour1_MB"] = rss.front();
    state.counters["rss_last_MB"] = rss.back();
    state.counters["growth_MB"] = rss.back() - rss.front();
    state.counters["wall_s"] = wall;
    std::printf("growth from hour 1 to hour %ld: %.2f MB (aim: under 2 MB over 24 hours); %.0f s of wall time\n", hours,
                rss.back() - rss.front(), wall);
  }
  fs::remove_all(data);
}
BENCHMARK(BM_TappedDay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
