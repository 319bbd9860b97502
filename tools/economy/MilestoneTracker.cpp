// The report's milestones and their conditions, read from the game state.
#include "tools/economy/MilestoneTracker.h"

#include "state/DataManager.h"
#include "state/GameTexts.h"

#include <algorithm>

// Builds a fixed table of milestones with a parallel list of conditions, and marks each one the
// first time the game state meets its condition. add() gives a milestone and its condition the
// same index, which open_ and balances_ also store, so entries must not be reordered or removed.
// update() tests only the open ones, so a milestone keeps its first times even if its condition
// later stops holding.
MilestoneTracker::MilestoneTracker() {
  for (int i = 0; i < 10; ++i)
    add("debtor-" + std::to_string(i + 1), "Debtor " + std::to_string(i + 1) + " unlocked (" + GameTexts::DEBTOR_NAME[i] + ")",
        "debtor", [i](const DataManager& dm) { return dm.getAreaUnlock(i) == 1; });
  add("all-debtors", "All ten debtors unlocked", "debtor",
      [](const DataManager& dm) { return dm.getAreaUnlockNum() == 10; });
  // The test is "at least", so a jump from level 1 to 3 between two updates marks levels 2 and 3
  // together.
  for (int level = 2; level <= 5; ++level)
    add("tap-level-" + std::to_string(level), "Tap level " + std::to_string(level) + " (office " +
        std::to_string(level) + " built)", "tap", [level](const DataManager& dm) { return dm.getTapLv() >= level; });
  for (int i = 0; i < 10; ++i)
    for (int level = 2; level <= 4; ++level)
      add("office-" + std::to_string(i + 1) + "-" + std::to_string(level),
          "Debtor " + std::to_string(i + 1) + " at office level " + std::to_string(level), "office",
          [i, level](const DataManager& dm) { return dm.isGetAreaUnlockLv(i, level); });
  add("first-office-level-4", "First debtor at office level 4", "office", [](const DataManager& dm) {
    for (int i = 0; i < 10; ++i)
      if (dm.isGetAreaUnlockLv(i, 4)) return true;
    return false;
  });
  add("first-100-loans", "First debtor at 100 loans", "loans",
      [](const DataManager& dm) { return dm.getOneHundredAreaNum() >= 1; });
  add("first-1000-loans", "First debtor at 1000 loans", "loans", [](const DataManager& dm) {
    for (int i = 0; i < 10; ++i)
      if (dm.getAreaNum(i) >= 1000) return true;
    return false;
  });
  for (const auto& [exponent, amount] : {std::pair{6, Money{1000000}}, std::pair{9, Money{1000000000}},
                                         std::pair{12, Money{1000000000000}}}) {
    // Taken before add() appends, so the size is the index the new milestone will get; after the
    // call it would be one too high.
    balances_.push_back({amount, milestones_.size()});
    const Money threshold = amount;
    add("balance-1e" + std::to_string(exponent), "10^" + std::to_string(exponent) + " yen in the balance", "balance",
        [threshold](const DataManager& dm) { return dm.getCurrentMoney() >= threshold; });
  }
  // The amounts are listed in rising order, so the front one, 1000000, is the smallest.
  nextBalance_ = balances_.front().first;
  for (int m = 0; m < 25; ++m)
    add("medal-" + std::to_string(m), "Medal " + std::to_string(m) + ": " + GameTexts::ACHIVEMENT_TEXT[m], "medal",
        [m](const DataManager& dm) { return dm.isAchivementFlg(m); });
}

void MilestoneTracker::add(std::string key, std::string label, std::string kind,
                           std::function<bool(const DataManager&)> holds) {
  open_.push_back(milestones_.size());
  milestones_.push_back({std::move(key), std::move(label), std::move(kind)});
  conditions_.push_back(std::move(holds));
}

void MilestoneTracker::update(const DataManager& dm, double playSeconds, double calendarSeconds) {
  // The predicate also does the marking: returning true drops the index from open_, so the times
  // are written once.
  std::erase_if(open_, [&](std::size_t i) {
    if (!conditions_[i](dm)) return false;
    Milestone& m = milestones_[i];
    m.reached = true;
    m.playSeconds = playSeconds;
    m.calendarSeconds = calendarSeconds;
    return true;
  });
  // Worked out afresh after the marking. A balance that jumps from 0 to 2000000000 reaches 10^6
  // and 10^9 in one call and leaves 10^12 as the next.
  nextBalance_ = MONEY_MAX;
  for (const auto& [amount, index] : balances_)
    if (!milestones_[index].reached) nextBalance_ = std::min(nextBalance_, amount);
}

// The pointer leads into milestones_, which does not grow after the constructor.
const Milestone* MilestoneTracker::find(const std::string& key) const {
  for (const Milestone& m : milestones_)
    if (m.key == key) return &m;
  return nullptr;
}
