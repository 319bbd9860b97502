// What the office screen costs: one frame of GameScene at its worst (ten debtors at 1000 loans,
// so 500 figures walking to the desk, a combo running with a tap every sixth frame, the header
// crediting income every frame), stepped by the director with the null renderer so that the
// whole frame but the pixels is measured. Beside it the cold start of `loan-office --headless`
// to its first frame, as a child process, with the child's peak resident memory, and the frame
// that also holds the autosave.
#include "app/AppDelegate.h"
#include "app/LoanOfficeIdentity.h"
#include "bridge/NativeLauncher.h"
#include "bridge/RecordingAdNetwork.h"
#include "bridge/RecordingHost.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderer.h"
#include "engine/platform/desktop/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "scenes/main/GameScene.h"
#include "state/DataManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr std::int64_t kNow = 1767603600;

// The office at its busiest, on the real atlases; textures live in an offscreen renderer, frames
// are drawn through the null one.
struct BusyOffice {
  const engine::Size design = LOAN_OFFICE_IDENTITY.designSize;
  std::unique_ptr<engine::SdlRenderer> textures =
      engine::SdlRenderer::createOffscreen(static_cast<int>(design.width), static_cast<int>(design.height));
  engine::NullRenderer null;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(kNow);
  engine::Director* director = engine::Director::getInstance();
  GameScene* office = nullptr;

  BusyOffice() {
    engine::Log::setStderrEnabled(false);
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("loan-office-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(data.string());
    files.setSearchPaths({engine::FileUtils::executableDir() + "/resources"});
    engine::Clock::setCurrent(clock);
    engine::AudioEngine::setInstance(std::make_shared<engine::SilentAudioEngine>());
    NativeLauncher::setHost(std::make_shared<RecordingHost>());
    NativeLauncher::setAdNetwork(std::make_shared<RecordingAdNetwork>());
    engine::TextureCache::getInstance().setRenderer(textures.get());
    engine::setDisplayDefaults(LOAN_OFFICE_IDENTITY);
    director->reset();
    director->setRenderer(&null);
    AppDelegate::loadAtlases();
    enter();
  }
  ~BusyOffice() {
    director->setRenderer(nullptr);
    director->reset();
  }

  // A fresh office (the door event would cover it after 60 s of frames).
  void enter() {
    DataManager::resetForTests();
    DataManager* data = DataManager::getInstance();
    while (!data->isTutorialDone()) data->addTutorialState();
    data->initImpedimentTime();
    data->setLastLoginBonusTime();
    for (int i = 0; i < 10; ++i) {
      data->setAreaUnlock(i);
      while (data->getAreaNum(i) < 1000) data->addAreaNum(i);
      data->addAreaLv(i, 1110);
    }
    for (int k = 0; k < 4; ++k) data->addTapLv();
    engine::Scene* scene = GameScene::createScene();
    office = dynamic_cast<GameScene*>(scene->getChildren().front());
    director->runWithScene(scene);
    for (int k = 0; k < 120; ++k) frame(k);  // every figure is out
  }
  // A fresh office every 3000 frames, outside the timing.
  void renewNowAndThen(benchmark::State& state, long k) {
    if (k % 3000 != 0) return;
    state.PauseTiming();
    enter();
    state.ResumeTiming();
  }
  void frame(long k) {
    if (k % 6 == 0) office->tapTelephone();
    clock->advance(kDt);
    director->step(kDt);
  }
};

void BM_MainSceneFrame(benchmark::State& state) {
  BusyOffice busy;
  long k = 0;
  for (auto _ : state) {
    busy.renewNowAndThen(state, ++k);
    busy.frame(k);
  }
  int walking = 0;
  for (int i = 0; i < 10; ++i) walking += busy.office->getWalkingCount(i);
  state.counters["figures"] = walking;
  state.counters["nodes"] = static_cast<double>(busy.office->getChildrenCount());
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

// The frame in which a save falls (the autosave of every 30 seconds of play, a purchase, a
// closed window): the same busiest office frame plus the save, which makes the file's text and
// hands it to the writing thread (the file and its copy are each written to a temporary file,
// flushed to the disk and renamed there, in the benchmark's folder under the temporary
// directory). The slowest such frame is reported beside the mean, against the 16,667 us of a
// frame at 60 per second.
void BM_MainSceneFrameWithSave(benchmark::State& state) {
  BusyOffice busy;
  long k = 0;
  double slowest = 0;
  for (auto _ : state) {
    busy.renewNowAndThen(state, ++k);
    const auto start = std::chrono::steady_clock::now();
    busy.frame(k);
    DataManager::getInstance()->save();
    slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  DataManager::waitForSaves();
  state.counters["slowest_us"] = slowest;
  state.counters["frame_budget_us"] = 1e6 / 60;
}
BENCHMARK(BM_MainSceneFrameWithSave)->Unit(benchmark::kMicrosecond);

// `loan-office --headless` from exec to the end of its first frame (it ends after one frame),
// with the peak resident memory of that child.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
  const std::string game = engine::FileUtils::executableDir() + "/loan-office";
  const std::string data = (std::filesystem::temp_directory_path() / ("loan-office-bench-start-" + std::to_string(::getpid()))).string();
  long peakKb = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const char* argv[] = {game.c_str(), "--headless", "--seconds", "0.0167", "--data-dir", data.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, game.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("cannot start loan-office");
      break;
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("loan-office failed");
      break;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  std::filesystem::remove_all(data);
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
