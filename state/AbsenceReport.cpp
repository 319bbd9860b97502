// The report of a time away, and the part of the credit for it that fills the report in.
#include "state/AbsenceReport.h"

#include "state/DataManager.h"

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

AbsenceReport DataManager::startAbsenceReport(std::int64_t away) {
  AbsenceReport report;
  report.pending = true;
  report.away = away;
  report.moneyBefore = money;
  report.defenceBefore = defenceState;
  report.miniDefenceBefore = miniDefenceState;
  absenceTaken = 0;
  return report;
}

void DataManager::finishAbsenceReport(AbsenceReport& report) {
  report.credited = money - report.moneyBefore;
  report.taken = absenceTaken;
  report.fullGuards = report.defenceBefore == 1 && defenceState == 0 ? 1 : 0;
  report.halfGuards = report.miniDefenceBefore == 1 && miniDefenceState == 0 ? 1 : 0;
  // Every visit would have taken the same two hours of income; the guards kept the difference.
  const Money unguarded = timesHeld(getImpedimentLoss(), report.visits);
  report.blocked = unguarded > report.taken ? unguarded - report.taken : 0;
  if (absenceReport.pending) {
    absenceReport.add(report);
  } else {
    absenceReport = report;
  }
}
