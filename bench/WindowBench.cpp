// The game in a window, measured from the outside (software GL under Xvfb when there is no
// display, as on these machines):
//  - CPU per frame, all threads: the quiet office (tests/fixtures/saves/office-quiet.plist), the
//    busy one (office-busy.plist) and the engine gallery, each as the difference between a run of
//    A and a run of A + 10 seconds of frames (so the start is left out), the median of three;
//  - the worst main-thread work of a frame in a minute of busy play (bench/busy-minute.play on
//    shop-funds.plist: tapping, the first entry to the shop, purchases, the records), from the
//    --frame-stats "most" of every second after the office is up, the median of three runs.
// The game plays its script on fixed 1/60 s frames, each drawn and shown as a window shows it.
//
//   build/release/bin/bench_WindowBench
#include "bench/BenchDisplay.h"
#include "bench/BenchProcess.h"
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr double kMeasuredSeconds = 10;
const std::string kFixtures = LOAN_OFFICE_FIXTURES;
const std::string kBench = LOAN_OFFICE_BENCH_DIR;

std::string binary(const std::string& name) { return engine::FileUtils::executableDir() + "/" + name; }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

std::string writeScript(const std::string& dir, double seconds) {
  const std::string path = dir + "/wait.play";
  std::ofstream(path) << "wait " << seconds << "\nquit\n";
  return path;
}

// CPU per frame of `program` on the save `save` after `settle` seconds of frames.
double cpuPerFrameMs(const std::string& program, const std::string& save, double settle) {
  std::vector<double> perFrame;
  for (int k = 0; k < kRuns; ++k) {
    double cpu[2] = {};
    for (int longer = 0; longer < 2; ++longer) {
      const std::string dir = bench::freshFolder("window", kFixtures, save);
      const std::string script = writeScript(dir, settle + (longer ? kMeasuredSeconds : 0));
      std::vector<std::string> argv{binary(program), "--now", "1767603600", "--seed", "1", "--play", script};
      if (program == "loan-office") argv.insert(argv.end(), {"--data-dir", dir});
      const bench::ChildRun run = bench::runIn(dir, argv);
      if (!run.ok) return -1;
      cpu[longer] = run.cpuMs;
    }
    perFrame.push_back((cpu[1] - cpu[0]) / (kMeasuredSeconds * 60));
  }
  return median(perFrame);
}

struct Worst {
  double ms = -1;
  long second = 0;
};

// The worst "most" of the frame stats from second `from` on.
Worst worstFrame(const std::string& stats, long from) {
  Worst worst;
  std::ifstream in(stats);
  for (std::string line; std::getline(in, line);) {
    long second = 0;
    if (std::sscanf(line.c_str(), "second %ld:", &second) != 1 || second < from) continue;
    const auto at = line.rfind("(most ");
    double ms = 0;
    if (at == std::string::npos || std::sscanf(line.c_str() + at, "(most %lf ms)", &ms) != 1) continue;
    if (ms > worst.ms) worst = {ms, second};
  }
  return worst;
}

}  // namespace

int main() {
  bench::Display display;
  if (!display.ready) {
    std::fprintf(stderr, "bench_WindowBench: no display (DISPLAY, or Xvfb on the PATH): nothing measured\n");
    return 0;
  }
  std::printf("CPU per frame in a window, all threads, ms (median of %d)\n", kRuns);
  const double quiet = cpuPerFrameMs("loan-office", "office-quiet.plist", 9);
  const double busy = cpuPerFrameMs("loan-office", "office-busy.plist", 9);
  const double gallery = cpuPerFrameMs("engine-gallery", "", 3);
  std::printf("  office, quiet  %7.2f  (%.2fx the gallery)\n", quiet, quiet / gallery);
  std::printf("  office, busy   %7.2f  (%.2fx the gallery)\n", busy, busy / gallery);
  std::printf("  gallery        %7.2f\n", gallery);
  std::fflush(stdout);

  std::vector<double> worst;
  std::vector<long> when;
  for (int k = 0; k < kRuns; ++k) {
    const std::string dir = bench::freshFolder("busy", kFixtures, "shop-funds.plist");
    const std::string stats = dir + "/frames.txt";
    const bench::ChildRun run =
        bench::runIn(dir, {binary("loan-office"), "--now", "1767603600", "--seed", "1", "--data-dir", dir, "--play",
                           kBench + "/busy-minute.play", "--frame-stats", stats});
    if (!run.ok) {
      std::printf("the busy minute did not run to its end (see %s)\n", dir.c_str());
      return 1;
    }
    // The office is up from second 9 on (the script waits 8.5 s for it).
    const Worst w = worstFrame(stats, 9);
    worst.push_back(w.ms);
    when.push_back(w.second);
  }
  std::printf("worst main-thread work of a frame in a minute of busy play: %.2f ms (median of %d; runs:", median(worst), kRuns);
  for (int k = 0; k < kRuns; ++k) std::printf(" %.2f ms in second %ld", worst[static_cast<std::size_t>(k)], when[static_cast<std::size_t>(k)]);
  std::printf("), against 16.67 ms a frame\n");
  return 0;
}
