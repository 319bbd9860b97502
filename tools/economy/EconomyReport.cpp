// Markdown and CSV of the balance report.
#include "tools/economy/EconomyReport.h"

#include "state/DataManager.h"
#include "tools/economy/EconomySimulation.h"

#include <cinttypes>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

namespace {

// The format attribute lets GCC and Clang check each call's arguments against its format string.
// It sits on a separate declaration because GCC does not accept it in this place on a definition.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  // vsnprintf writes at most 511 characters and the terminator, so a longer text is cut off. Texts
  // of open length, such as the Markdown itself, are therefore built by appending and not by one
  // call.
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled, as CSV readers expect: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Rounding to whole minutes before splitting keeps 9.999 from showing as 09:60; it gives 10:00.
// The hour wraps at 24, so 25.5 becomes 1530 minutes and then 01:30.
std::string hours(double h) {
  const int minutes = static_cast<int>(std::lround(h * 60.0));
  return format("%02d:%02d", minutes / 60 % 24, minutes % 60);
}

}  // namespace

// The seconds are rounded before a unit is chosen, so 59.6 prints as "1 min 00 s" and not as "60
// s". From an hour upwards the odd seconds are dropped: 97500 leaves 11100 after one day, which
// gives "1 d 03 h 05 min".
std::string EconomyReport::formatDuration(double seconds) {
  const long long s = std::llround(seconds);
  if (s < 60) return format("%lld s", s);
  if (s < 3600) return format("%lld min %02lld s", s / 60, s % 60);
  if (s < 86400) return format("%lld h %02lld min", s / 3600, s % 3600 / 60);
  return format("%lld d %02lld h %02lld min", s / 86400, s % 86400 / 3600, s % 3600 / 60);
}

std::string EconomyReport::formatYen(double amount) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", std::floor(amount < 0 ? -amount : amount));
  const std::size_t n = std::strlen(digits);
  std::string text = amount < 0 ? "-" : "";
  for (std::size_t i = 0; i < n; ++i) {
    // The comma goes where the number of digits still to come is a multiple of three: with 1234567
    // that is before index 1 and index 4. The test for i > 0 keeps 123456 from starting with a
    // comma.
    if (i > 0 && (n - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string EconomyReport::playerDescription() const {
  const PlayerProfile& p = sim_.player();
  std::string times;
  // The times are those of day 0. sessionStart counts seconds from the profile's start, hence the
  // division by 3600.
  for (int s = 0; s < p.sessionsPerDay; ++s) {
    if (s) times += ", ";
    times += hours(p.sessionStart(0, s) / 3600.0);
  }
  return format("%g taps a second; %d session%s a day of %g min (at %s); %g %% of door events broken open; "
                "intruders %s; boosts %s; guards %s; %d day%s from epoch %" PRId64 ", seed %" PRIu64 ".",
                p.tapsPerSecond, p.sessionsPerDay, p.sessionsPerDay == 1 ? "" : "s", p.sessionMinutes, times.c_str(),
                p.doorShare * 100.0, p.driveOffIntruders ? "driven off while playing" : "left alone",
                p.useBoosts ? "used as soon as held" : "never used", p.useGuards ? "armed as soon as held" : "never armed",
                p.days, p.days == 1 ? "" : "s", p.start, p.seed);
}

std::string EconomyReport::markdown(const std::string& chartFile) const {
  std::ostringstream md;
  md << "# Economy report\n\n";
  md << "The player: " << playerDescription() << "\n\n";
  md << "Play time is the time spent in the game; calendar time counts from the moment the first session "
        "began. Purchases follow one policy: the purchase whose conditions hold that raises the income per second "
        "(taps counted at the player's pace) the most per yen, saved up for and bought as soon as it is affordable.\n\n";

  md << "## Key figures\n\n| Milestone | Play time | Calendar time |\n|---|---|---|\n";
  // The keys must match those of the milestone tracker. The labels are this table's own and may
  // differ from the tracker's.
  const char* keys[][2] = {{"tap-level-2", "Second office (tap level 2)"},
                           {"all-debtors", "All ten debtors"},
                           {"tap-level-5", "Tap level 5"},
                           {"first-office-level-4", "First debtor at office level 4"}};
  for (const auto& [key, label] : keys) {
    // An unknown key gives a null pointer and prints as "not reached", so a mistyped key shows up
    // only as a wrong row.
    const Milestone* m = sim_.milestone(key);
    if (m && m->reached)
      md << "| " << label << " | " << formatDuration(m->playSeconds) << " | " << formatDuration(m->calendarSeconds)
         << " |\n";
    else
      md << "| " << label << " | not reached | not reached |\n";
  }

  md << "\n## Milestones\n\n| Milestone | Play time | Calendar time |\n|---|---|---|\n";
  for (const Milestone& m : sim_.milestones()) {
    if (m.reached)
      md << "| " << m.label << " | " << formatDuration(m.playSeconds) << " | " << formatDuration(m.calendarSeconds)
         << " |\n";
    else
      md << "| " << m.label << " | not reached | not reached |\n";
  }

  const EconomySimulation::Totals& t = sim_.totals();
  // Spending and thefts during play are not subtracted, so the shares are parts of gross income.
  // Only the offline credit is already net of thefts.
  const double earned = t.fromTaps + t.fromDebtorsInPlay + t.fromOffline + t.fromDoors + t.fromIntruders + t.fromTutorial;
  // With nothing earned the share is "-", which avoids a division by zero. 500 yen out of 2000
  // gives "25.0 %".
  auto row = [&](const char* label, double yen) {
    md << "| " << label << " | " << formatYen(yen) << " | "
       << (earned > 0 ? format("%.1f %%", yen / earned * 100.0) : std::string("-")) << " |\n";
  };
  md << "\n## Where the money came from\n\n| Source | Yen | Share |\n|---|---|---|\n";
  row("Taps (combos included)", t.fromTaps);
  row("Debtors while playing", t.fromDebtorsInPlay);
  row("Offline credit, thefts deducted", t.fromOffline);
  row("Door events", t.fromDoors);
  row("Intruders driven off", t.fromIntruders);
  row("Tutorial reward", t.fromTutorial);
  md << "\n| Out | Yen |\n|---|---|\n";
  md << "| Spent on purchases | " << formatYen(t.spent) << " |\n";
  md << "| Taken by intruders while playing | " << formatYen(t.stolenInPlay) << " |\n";
  md << "| Charged by intruders during absences (before the offline credit's floor of 0) | "
     << formatYen(t.stolenOffline) << " |\n";

  // The map is not const because operator[] below adds a kind that was never bought with a count
  // of 0, which then prints as 0.
  std::map<PurchasePolicy::Kind, int> bought;
  for (const auto& r : sim_.purchases()) ++bought[r.purchase.kind];
  const DataManager& dm = sim_.state();
  md << "\n## The run\n\n| | |\n|---|---|\n";
  md << "| Sessions | " << t.sessions << " |\n";
  md << "| Play time | " << formatDuration(sim_.playSeconds()) << " |\n";
  md << "| Door events (broken open) | " << t.doorEvents << " (" << t.doorsBroken << ") |\n";
  md << "| Intruders driven off / stealing while playing | " << t.intrudersDrivenOff << " / " << t.intrudersStealingInPlay
     << " |\n";
  // A cold start that finds no saved end time records no absence, so the first session does not
  // count here.
  md << "| Absences | " << sim_.offlinePhases().size() << " |\n";
  md << "| Login bonuses | " << t.loginBonuses << " |\n";
  md << "| Boosts used / guards armed | " << t.boostsUsed << " / " << t.guardsArmed << " |\n";
  md << "| Shop visits | " << t.shopVisits << " |\n";
  md << "| Purchases: unlocks, loans, office levels, tap levels | " << bought[PurchasePolicy::Kind::Unlock] << ", "
     << bought[PurchasePolicy::Kind::Loan] << ", " << bought[PurchasePolicy::Kind::OfficeLevel] << ", "
     << bought[PurchasePolicy::Kind::TapLevel] << " |\n";
  md << "| Balance at the end | " << formatYen(static_cast<double>(dm.getCurrentMoney())) << " |\n";
  md << "| Debtors' income per second at the end | " << formatYen(dm.getTotalPointSecond()) << " |\n";
  md << "| Lifetime money | " << formatYen(static_cast<double>(dm.getTotalMoney())) << " |\n";
  md << "| Lifetime taps | " << dm.getTotalTaped() << " |\n";
  md << "| Medals | " << dm.getAchivementNum() << " of 25 |\n";
  md << "| Loans by debtor |";
  for (int i = 0; i < 10; ++i) md << " " << dm.getAreaNum(i);
  md << " |\n";

  md << "\n## The next office level of each debtor, from where the run ended\n\n"
        "What the loans still missing for a debtor's next office level and the level itself would cost, priced "
        "by the game's own operations on a copy of the final state, and what they would add to the income. The "
        "policy looks at one purchase at a time, so it does not see that loans open an office level.\n\n"
        "| Debtor | Loans | Next level | Loans missing | Yen for both | Income added per second | Paid back in |\n"
        "|---|---|---|---|---|---|---|\n";
  for (int i = 0; i < 10; ++i) {
    md << "| " << i + 1 << " | ";
    // Rows that end early still fill all seven columns with empty cells, or the table would break.
    if (dm.getAreaUnlock(i) != 1) {
      md << "locked | | | | | |\n";
      continue;
    }
    md << dm.getAreaNum(i) << " | ";
    // Finds the lowest level from 2 to 4 that is not held; 5 means that all are.
    int level = 2;
    while (level <= 4 && dm.isGetAreaUnlockLv(i, level)) ++level;
    if (level > 4) {
      md << "all held | | | | |\n";
      continue;
    }
    // The trial purchases below change loans and levels, so they run on a copy and leave the
    // simulation's state as it is.
    DataManager after = dm;
    double yen = 0.0;
    int missing = 0;
    // Level 2 has index 0 in the game's level tables, hence level - 2. The price is asked again
    // before each loan, so it may change with the number held. The limit of 1000 loans ends the
    // loop even if the requirement lies higher.
    while (after.getAreaNum(i) < after.getAreaLvUnlockNum(i, level - 2) && after.getAreaNum(i) < 1000) {
      yen += static_cast<double>(after.getAreaNumMoney(i));
      after.addAreaNum(i);
      ++missing;
    }
    yen += static_cast<double>(after.getAreaLvMoney(i, level - 2));
    // addAreaLv is given a power of ten for the level: 10 for level 2, 100 for level 3, 1000 for
    // level 4.
    int step = 1;
    for (int l = 1; l < level; ++l) step *= 10;
    after.addAreaLv(i, step);
    // The gain covers the missing loans and the level together, matching the price in yen.
    const double added = after.getTotalPointSecond() - dm.getTotalPointSecond();
    // Yen divided by yen per second gives seconds: 36000 yen for 10 more a second is paid back in
    // "1 h 00 min".
    md << level << " | " << missing << " | " << formatYen(yen) << " | " << formatYen(added) << " | "
       << (added > 0 ? formatDuration(yen / added) : std::string("never")) << " |\n";
  }

  md << "\n## Balance and income over calendar time\n\n![Balance and income per second](" << chartFile << ")\n";
  return md.str();
}

std::string EconomyReport::milestonesCsv() const {
  std::string csv = "key,label,kind,reached,play_seconds,calendar_seconds\n";
  for (const Milestone& m : sim_.milestones()) {
    // Only the label is quoted when needed; key and kind are written as they are and must hold no
    // comma, quote or line break.
    csv += m.key + "," + csvField(m.label) + "," + m.kind + "," + (m.reached ? "1" : "0") + ",";
    // A milestone not reached leaves both time fields empty, so the row still has six fields and
    // cannot be mistaken for a time of 0.
    if (m.reached) csv += format("%.2f,%.2f", m.playSeconds, m.calendarSeconds);
    else csv += ",";
    csv += "\n";
  }
  return csv;
}

// Rows are not evenly spaced: besides the regular samples, one is taken when a session opens and
// when it closes. Calendar time can therefore jump between rows while play time stands still.
std::string EconomyReport::samplesCsv() const {
  std::string csv = "calendar_seconds,play_seconds,balance,debtor_income_per_second,tap_income_per_second\n";
  for (const auto& s : sim_.samples())
    csv += format("%.2f,%.2f,%" PRIu64 ",%.4f,%.4f\n", s.calendarSeconds, s.playSeconds, s.balance, s.debtorIncome,
                  s.tapIncome);
  return csv;
}

std::string EconomyReport::purchasesCsv() const {
  std::string csv = "calendar_seconds,play_seconds,kind,debtor,level,price,gain_per_second,money_before,money_after\n";
  for (const auto& r : sim_.purchases()) {
    const auto& p = r.purchase;
    // Areas count from 0 but debtors from 1, so area 0 is written as 1. A tap level belongs to no
    // debtor and gets 0.
    csv += format("%.2f,%.2f,%s,%d,%d,%" PRIu64 ",%.4f,%" PRIu64 ",%" PRIu64 "\n", r.calendarSeconds, r.playSeconds,
                  PurchasePolicy::kindName(p.kind), p.kind == PurchasePolicy::Kind::TapLevel ? 0 : p.area + 1, p.level,
                  p.price, p.gain, r.moneyBefore, r.moneyAfter);
  }
  return csv;
}
