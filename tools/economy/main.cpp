// economy: simulates a player on the game's own rules and writes the balance report (Markdown,
// CSV and a chart) to build/economy/ or the folder --out names. `economy --help` tells the player's
// options, the purchase policy and the screen rules the simulation models.
#include "engine/base/Log.h"
#include "tools/economy/EconomyChart.h"
#include "tools/economy/EconomyOptions.h"
#include "tools/economy/EconomyReport.h"
#include "tools/economy/EconomySimulation.h"
#include "tools/economy/ProgressBar.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "economy: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// A new empty folder for the simulated save file.
std::string makeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "loan-office-economy-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  EconomyOptions options;
  std::string error;
  switch (EconomyOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case EconomyOptions::Outcome::Help:
      std::fputs(EconomyOptions::help().c_str(), stdout);
      return 0;
    case EconomyOptions::Outcome::Error:
      std::fprintf(stderr, "economy: %s\n", error.c_str());
      return 2;
    case EconomyOptions::Outcome::Run:
      break;
  }

  // The simulated days are UTC days, so a report reads the same on every machine.
  ::setenv("TZ", "UTC", 1);
  ::tzset();

  const fs::path out = options.outDir;
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "economy: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  // The simulation starts a new game in its folder; a folder with a saved game in it is refused.
  for (const char* name : {"data.plist", "data.plist.bak"}) {
    if (!options.dataDir.empty() && fs::exists(fs::path(options.dataDir) / name)) {
      std::fprintf(stderr, "economy: %s holds a saved game (%s); give --data-dir an empty folder\n",
                   options.dataDir.c_str(), name);
      return 2;
    }
  }
  const bool tempData = options.dataDir.empty();
  const std::string dataDir = tempData ? makeTempFolder() : options.dataDir;
  if (dataDir.empty()) {
    std::fprintf(stderr, "economy: cannot create a temporary folder for the simulated save file\n");
    return 1;
  }

  EconomySimulation sim(options.player, dataDir);
  ProgressBar bar(stdout);
  engine::Log::setStderrEnabled(false);  // the game's log lines of a year would drown the terminal
  const auto began = std::chrono::steady_clock::now();
  sim.run([&](int day, int days) { bar.update(day, days, "day " + std::to_string(day) + " of " + std::to_string(days)); });
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  engine::Log::setStderrEnabled(true);
  bar.finish();
  if (tempData) fs::remove_all(dataDir, ec);

  const EconomyReport report(sim);
  bool ok = writeText(out / "economy.md", report.markdown("economy.png")) &&
            writeText(out / "milestones.csv", report.milestonesCsv()) &&
            writeText(out / "samples.csv", report.samplesCsv()) &&
            writeText(out / "purchases.csv", report.purchasesCsv());
  const EconomyChart chart(sim.samples(), sim.milestones(), options.player.days * 86400.0,
                           "Balance and income of the simulated player over " + std::to_string(options.player.days) +
                               " days");
  if (!chart.writePng((out / "economy.png").string(), &error)) {
    std::fprintf(stderr, "economy: cannot write %s: %s\n", (out / "economy.png").c_str(), error.c_str());
    ok = false;
  }
  if (!ok) return 1;

  std::printf("Simulated %d days (%s of play) in %.1f s.\n", options.player.days,
              EconomyReport::formatDuration(sim.playSeconds()).c_str(), took);
  for (const char* key : {"tap-level-2", "all-debtors", "tap-level-5", "first-office-level-4"}) {
    const Milestone* m = sim.milestone(key);
    if (m && m->reached)
      std::printf("  %-34s play %-18s calendar %s\n", m->label.c_str(), EconomyReport::formatDuration(m->playSeconds).c_str(),
                  EconomyReport::formatDuration(m->calendarSeconds).c_str());
    else if (m)
      std::printf("  %-34s not reached\n", m->label.c_str());
  }
  std::printf("Report: %s\n", (out / "economy.md").c_str());
  return 0;
}
