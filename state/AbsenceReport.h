// What the credit for a time away came to, kept for the office to tell the returning player: how
// long the game was closed, what the debtors paid meanwhile and how much of that in the boosts'
// seconds, the intruders' visits, what they took and what the guards kept from them, and what the
// balance grew by. DataManager::addSleepMoney fills one for every absence it credits; absences
// the player has not been told of yet add up into one report.
//
//   const AbsenceReport& report = DataManager::getInstance()->getAbsenceReport();
//   if (report.pending && report.away >= AbsenceReport::TOLD_FROM) showTheReport(report);
//   DataManager::getInstance()->clearAbsenceReport();   // told once
#pragma once

#include "state/Money.h"

#include <cstdint>

class AbsenceReport {
 public:
  // Absences shorter than this (seconds) are not worth a window.
  static constexpr std::int64_t TOLD_FROM = 300;

  // An absence has been credited since the player was last told.
  bool pending = false;
  // Seconds away.
  std::int64_t away = 0;
  // Seconds of the x5 and x3 boosts used up meanwhile.
  std::int64_t feverSeconds = 0;
  std::int64_t miniFeverSeconds = 0;
  // Everything the debtors paid, before the thefts; of it, what the boosts' seconds paid (x5,
  // x3, x8 while both ran).
  Money income = 0;
  Money boostIncome = 0;
  // Intruder visits that ended meanwhile (a guarded one too), what they took in all, and the
  // visits a guard blocked: the full guard a whole theft, the half guard half of one; `blocked`
  // is what the guards kept.
  std::int64_t visits = 0;
  Money taken = 0;
  int fullGuards = 0;
  int halfGuards = 0;
  Money blocked = 0;
  // What the balance grew by: the income less the thefts (never below 0, never past the
  // balance's ceiling).
  Money credited = 0;

  // What the seconds without a boost paid.
  Money plainIncome() const { return income - boostIncome; }
  // A later absence the player was not told of either, added to this one.
  void add(const AbsenceReport& later);
  // a + b, held at 2^64 - 1.
  static Money addHeld(Money a, Money b) { return a + b < a ? MONEY_MAX : a + b; }

  // The report of an absence of `away` seconds, begun as its credit begins, from the balance
  // and the guards' states then.
  static AbsenceReport begin(std::int64_t away, Money money, int defenceState, int miniDefenceState);
  // Finished once the absence is credited, from the balance and the guards' states now, what the
  // intruders took meanwhile and what their visits would have taken with no guard.
  void finish(Money money, int defenceState, int miniDefenceState, Money thefts, Money unguarded);

 private:
  // The state as the credit began, to tell what the credit changed.
  Money moneyBefore = 0;
  int defenceBefore = 0;
  int miniDefenceBefore = 0;
};
