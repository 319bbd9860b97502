// The balance report of a finished simulation, as files: the Markdown report (key figures, the
// milestone table, where the money came from, the run's counts, the chart), the milestones as
// CSV, and the samples and purchases as CSV for whoever wants to dig further.
#pragma once

#include <string>

class EconomySimulation;

class EconomyReport {
 public:
  explicit EconomyReport(const EconomySimulation& sim) : sim_(sim) {}

  // The texts of the report's files. `chartFile` is the picture's file name as the Markdown
  // links it.
  std::string markdown(const std::string& chartFile) const;
  std::string milestonesCsv() const;
  std::string samplesCsv() const;
  std::string purchasesCsv() const;

  // "42 s", "12 min 05 s", "3 h 12 min", "12 d 03 h 12 min".
  static std::string formatDuration(double seconds);
  // A yen amount with a "," every three digits.
  static std::string formatYen(double amount);

 private:
  std::string playerDescription() const;
  const EconomySimulation& sim_;
};
