// Textures resident on each screen against what the screen draws: the game plays
// bench/screens-tour.play headless on tests/fixtures/saves/office-busy.plist with --frame-stats,
// and the line of a second that shows one screen gives the textures its last frame drew from and
// every texture alive then (atlases, pictures and labels alike).
//
//   build/release/bin/bench_TextureBench
#include "bench/BenchProcess.h"
#include "engine/base/FileUtils.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const std::string kFixtures = LOAN_OFFICE_FIXTURES;
const std::string kBench = LOAN_OFFICE_BENCH_DIR;

}  // namespace

int main() {
  const std::string dir = bench::freshFolder("textures", kFixtures, "office-busy.plist");
  const std::string stats = dir + "/frames.txt";
  const bench::ChildRun run = bench::runIn(
      dir, {engine::FileUtils::executableDir() + "/loan-office", "--headless", "--now", "1767603600", "--seed", "1",
            "--data-dir", dir, "--play", kBench + "/screens-tour.play", "--frame-stats", stats});
  if (!run.ok) {
    std::printf("the tour did not run to its end (see %s)\n", dir.c_str());
    return 1;
  }
  // The seconds of bench/screens-tour.play and the screen each shows.
  const struct {
    long second;
    const char* screen;
  } screens[] = {{2, "splash"}, {7, "loading"}, {10, "office"}, {13, "shop"},
                 {16, "records"}, {19, "office again"}, {66, "office, a minute on"}};
  std::printf("%-22s %14s %14s %8s\n", "screen", "drawn (MiB)", "resident (MiB)", "ratio");
  std::ifstream in(stats);
  std::size_t next = 0;
  for (std::string line; std::getline(in, line) && next < std::size(screens);) {
    long second = 0;
    int textures = 0;
    double drawn = 0, resident = 0;
    if (std::sscanf(line.c_str(), "second %ld:", &second) != 1 || second != screens[next].second) continue;
    const auto at = line.find("textures ");
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, "textures %d (%lf MiB) of %lf MiB resident", &textures, &drawn, &resident) != 3)
      continue;
    std::printf("%-22s %9.1f (%2d) %14.1f %7.2fx\n", screens[next].screen, drawn, textures, resident,
                drawn > 0 ? resident / drawn : 0.0);
    ++next;
  }
  return next == std::size(screens) ? 0 : 1;
}
