// The picture of the balance report, drawn with cairo: the balance and the income per second over
// calendar time, both axes logarithmic, with the milestones marked (debtors, tap levels, the first
// office level 4 and the balance milestones labelled; office levels and medals as ticks along the
// bottom).
#pragma once

#include "tools/economy/EconomySimulation.h"
#include "tools/economy/Milestone.h"

#include <string>
#include <vector>

class EconomyChart {
 public:
  static constexpr int WIDTH = 1600;
  static constexpr int HEIGHT = 900;

  // `span` is the calendar time the time axis covers, in seconds.
  EconomyChart(const std::vector<EconomySimulation::Sample>& samples, const std::vector<Milestone>& milestones,
               double span, std::string title)
      : samples_(samples), milestones_(milestones), span_(span), title_(std::move(title)) {}

  // Writes the chart as a PNG; false (with `error` set) when cairo cannot.
  bool writePng(const std::string& path, std::string* error) const;

 private:
  const std::vector<EconomySimulation::Sample>& samples_;
  const std::vector<Milestone>& milestones_;
  double span_;
  std::string title_;
};
