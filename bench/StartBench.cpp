// How soon the game shows its first frame, beside the engine gallery measured the same way in the
// same run (aims: CPU before the first frame within 2x the gallery's, the first frame in a window
// within 1.2x the gallery's).
//  - headless: the processor time (all threads) the process had used when its first frame was
//    drawn, from its --frame-stats line, and the whole process's time for --seconds 0.1;
//  - in a window: wall time from starting the process to its "first frame on screen" log line
//    (on stderr with --verbose),
//    with a minimal SDL program (window, renderer, one presented frame) as the floor. Needs a
//    display: DISPLAY, or an Xvfb on the PATH, which the benchmark then starts itself.
// Each figure is the median of several starts.
#include "bench/BenchDisplay.h"
#include "engine/base/FileUtils.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kStarts = 7;
const char* const kMinimalFlag = "--minimal-sdl-window";

std::string binary(const std::string& name) { return engine::FileUtils::executableDir() + "/" + name; }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Run {
  double cpuMs = 0;     // user + system of the whole process
  double lineMs = -1;   // wall time to the awaited stderr line, if one was awaited and came
  bool ok = false;
};

// Starts `argv`, optionally waits for a stderr line containing `line`, then waits for the end.
Run start(const std::vector<std::string>& argv, const std::string& line = {}) {
  Run run;
  int err[2];
  if (pipe(err) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(err[1]);
  if (spawned != 0) {
    close(err[0]);
    return run;
  }
  std::string seen;
  char buffer[4096];
  for (;;) {
    pollfd p{err[0], POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) break;
    const ssize_t n = read(err[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (!line.empty() && run.lineMs < 0 && seen.find(line) != std::string::npos)
      run.lineMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  close(err[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (line.empty() || run.lineMs >= 0);
  return run;
}

// A fresh writable folder for each start: the game starts as on a first launch.
std::string freshData() {
  const fs::path data = fs::temp_directory_path() / ("loan-office-start-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  return data.string();
}

// The processor time at the first frame, from the first line of --frame-stats.
std::optional<double> cpuAtFirstFrame(const std::string& program) {
  const std::string data = freshData();
  const std::string stats = data + "/frames.txt";
  if (!start({program, "--headless", "--seconds", "0.0167", "--data-dir", data, "--frame-stats", stats}).ok) return std::nullopt;
  std::ifstream in(stats);
  std::string first;
  std::getline(in, first);
  double ms = 0;
  if (std::sscanf(first.c_str(), "first frame: %lf ms of CPU", &ms) != 1) return std::nullopt;
  return ms;
}

void BM_HeadlessStart(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* name : {"loan-office", "engine-gallery"}) {
      std::vector<double> first, whole;
      for (int k = 0; k < kStarts; ++k) {
        const auto cpu = cpuAtFirstFrame(binary(name));
        const Run run = start({binary(name), "--headless", "--seconds", "0.1", "--data-dir", freshData()});
        if (!cpu || !run.ok) {
          state.SkipWithError((std::string(name) + " did not start").c_str());
          return;
        }
        first.push_back(*cpu);
        whole.push_back(run.cpuMs);
      }
      const std::string key = name == std::string("loan-office") ? "game" : "gallery";
      state.counters[key + "_cpu_first_frame_ms"] = median(first);
      state.counters[key + "_cpu_0.1s_run_ms"] = median(whole);
    }
    state.counters["cpu_ratio"] = state.counters["game_cpu_first_frame_ms"] / state.counters["gallery_cpu_first_frame_ms"];
  }
}
BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kSecond)->Iterations(1);

void BM_WindowStart(benchmark::State& state) {
  bench::Display display;
  for (auto _ : state) {
    if (!display.ready) {
      state.SkipWithError("no display and no Xvfb: window starts not measured");
      return;
    }
    const struct {
      const char* key;
      std::vector<std::string> argv;
      const char* line;
    } programs[] = {
        {"minimal_sdl", {binary("bench_StartBench"), kMinimalFlag}, "minimal: first frame on screen"},
        {"game", {binary("loan-office"), "--verbose", "--seconds", "0.3", "--data-dir", ""}, "desktop: first frame on screen"},
        {"gallery", {binary("engine-gallery"), "--verbose", "--seconds", "0.3"}, "desktop: first frame on screen"},
    };
    for (const auto& p : programs) {
      std::vector<double> wall;
      for (int k = 0; k < kStarts; ++k) {
        auto argv = p.argv;
        for (auto& a : argv)
          if (a.empty()) a = freshData();
        const Run run = start(argv, p.line);
        if (!run.ok) {
          state.SkipWithError((std::string(p.key) + " did not show a frame").c_str());
          return;
        }
        wall.push_back(run.lineMs);
      }
      state.counters[std::string(p.key) + "_first_frame_ms"] = median(wall);
    }
    state.counters["window_ratio"] = state.counters["game_first_frame_ms"] / state.counters["gallery_first_frame_ms"];
  }
}
BENCHMARK(BM_WindowStart)->Unit(benchmark::kSecond)->Iterations(1);

// The floor: an SDL window with a renderer showing one cleared frame.
int minimalWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::fprintf(stderr, "minimal: first frame on screen\n");
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == kMinimalFlag) return minimalWindow();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(fs::temp_directory_path() / ("loan-office-start-" + std::to_string(::getpid())));
  return 0;
}
