// The milestones of the balance report, in the order of its table, and the moment each is first
// seen to hold: each debtor unlocked, each tap level, each office level of each debtor, the first
// debtor at office level 4, at 100 and at 1000 loans, 10^6, 10^9 and 10^12 yen in the balance, and
// every medal.
//
//   MilestoneTracker tracker;
//   tracker.update(dm, playSeconds, calendarSeconds);   // after anything that may have changed
#pragma once

#include "state/Money.h"
#include "tools/economy/Milestone.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class DataManager;

class MilestoneTracker {
 public:
  MilestoneTracker();

  // Marks every milestone not reached before whose condition holds now.
  void update(const DataManager& dm, double playSeconds, double calendarSeconds);
  // The smallest balance that would reach a balance milestone not reached yet (MONEY_MAX when
  // none is left), so a caller can skip update() while the balance stays below it.
  Money nextBalance() const { return nextBalance_; }

  const std::vector<Milestone>& milestones() const { return milestones_; }
  // The milestone with this key, or null.
  const Milestone* find(const std::string& key) const;

 private:
  void add(std::string key, std::string label, std::string kind, std::function<bool(const DataManager&)> holds);

  std::vector<Milestone> milestones_;
  std::vector<std::function<bool(const DataManager&)>> conditions_;
  std::vector<std::size_t> open_;  // milestones not reached yet
  std::vector<std::pair<Money, std::size_t>> balances_;  // amount and milestone of each balance milestone
  Money nextBalance_ = 0;
};
