// The report of a time away: begun and finished by the credit for it, added up until told.
#include "state/AbsenceReport.h"

void AbsenceReport::add(const AbsenceReport& later) {
  pending = pending || later.pending;
  away += later.away;
  feverSeconds += later.feverSeconds;
  miniFeverSeconds += later.miniFeverSeconds;
  income = addHeld(income, later.income);
  boostIncome = addHeld(boostIncome, later.boostIncome);
  visits += later.visits;
  taken = addHeld(taken, later.taken);
  fullGuards += later.fullGuards;
  halfGuards += later.halfGuards;
  blocked = addHeld(blocked, later.blocked);
  credited = addHeld(credited, later.credited);
}

AbsenceReport AbsenceReport::begin(std::int64_t away, Money money, int defenceState, int miniDefenceState) {
  AbsenceReport report;
  report.pending = true;
  report.away = away;
  report.moneyBefore = money;
  report.defenceBefore = defenceState;
  report.miniDefenceBefore = miniDefenceState;
  return report;
}

void AbsenceReport::finish(Money money, int defenceState, int miniDefenceState, Money thefts, Money unguarded) {
  credited = money - moneyBefore;
  taken = thefts;
  fullGuards = defenceBefore == 1 && defenceState == 0 ? 1 : 0;
  halfGuards = miniDefenceBefore == 1 && miniDefenceState == 0 ? 1 : 0;
  // Every visit would have taken the same two hours of income; the guards kept the difference.
  blocked = unguarded > thefts ? unguarded - thefts : 0;
}
