// One milestone of the balance report and when the simulated player reached it.
#pragma once

#include <string>

struct Milestone {
  std::string key;    // stable name for the CSV and the tests: "debtor-3", "tap-level-2", "medal-7"
  std::string label;  // what the report's table says
  std::string kind;   // debtor, tap, office, loans, balance, medal
  bool reached = false;
  double playSeconds = 0.0;      // time played until then
  double calendarSeconds = 0.0;  // time since the first session began
};
