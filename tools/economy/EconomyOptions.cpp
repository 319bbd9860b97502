// Command-line options of the economy tool.
#include "tools/economy/EconomyOptions.h"

#include "state/DataManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Parses the whole text as a number. `out` may be overwritten even when the result is false, so
// callers read it only after success.
bool toDouble(const std::string& text, double& out) {
  // Without this, strtod would leave `end` on the terminating zero of an empty text, and it would
  // pass as a valid 0.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so a stale value from an earlier call
  // would reject a good number.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  // The first test refuses trailing characters, as in "3x", and the second refuses overflow, as in
  // "1e999". NaN is the one value unequal to itself; it has to stop here because every range
  // comparison in parse() is false for it and would let it through. Infinity passes and is left to
  // the callers' upper limits.
  return *end == '\0' && errno == 0 && out == out;
}

bool toInteger(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // The fixed base 10 keeps a leading zero from meaning octal: "010" is 10.
  out = std::strtoll(text.c_str(), &end, 10);
  // "2.5" fails because parsing stops at the point; a number too large for long long fails through
  // errno.
  return *end == '\0' && errno == 0;
}

// A number of the rules as the help text writes it: 30, 7200, 0.5.
std::string number(double x) {
  char text[32];
  // %g drops trailing zeros and keeps six significant digits, so a value from a million up would
  // print in exponent form, as 1e+06.
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

}  // namespace

std::string EconomyOptions::help() {
  // The rules' numbers come from DataManager, which the simulation plays by.
  using DM = DataManager;
  // Each placeholder in the text below needs an entry here, spelled identically with its braces;
  // one without an entry would be printed as it stands.
  const std::pair<const char*, std::string> rules[] = {
      {"{goal}", number(DM::SHUTTER_TAP_GOAL)},
      {"{limit}", number(DM::SHUTTER_TIME_LIMIT)},
      {"{after}", number(DM::SHUTTER_INTERVAL)},
      {"{door}", number(DM::SHUTTER_MONEY_SECONDS)},
      {"{crush}", number(DM::IMPEDIMENT_CRUSH_SECONDS)},
      {"{theft}", number(DM::IMPEDIMENT_LOSS_SECONDS)},
      {"{least}", number(static_cast<double>(DM::MIN_REWARD_MONEY))},
      {"{most}", number(DM::COMBO_BONUS_MAX)},
      {"{every}", number(DM::COMBO_BONUS_EVERY)},
      {"{combo}", number(DM::COMBO_SECONDS)},
      {"{tutorial taps}", number(static_cast<double>(DM::TUTORIAL_TAP_NUM))},
      {"{reward}", number(static_cast<double>(DM::TUTORIAL_REWARD_MONEY))},
  };
  // Only the braced names are filled in from the rules. The option defaults are typed by hand, so
  // a changed default has to be edited here too.
  std::string text = R"(economy: how long a player takes to reach each milestone of the game, simulated on the
game's own rules.

Usage: economy [options]

The player
  --taps-per-second X   taps on the telephone per second while playing (default 3; above 1 to
                        break a door's {goal} taps within its {limit} seconds)
  --sessions N          play sessions a day (default 3)
  --session-minutes M   length of each session (default 10)
  --first-session H     hour of the day's first session (default 8); the others follow evenly
  --day-hours H         hours from the first to the last session of a day (default 14)
  --door-share S        share of door events broken open, 0 to 1 (default 0.9; each event is won
                        with this probability)
  --ignore-intruders    leave intruders alone instead of driving them off while playing
  --no-boosts           never use the boost items (default: used in the shop as soon as held)
  --no-guards           never arm the guard items (default: armed as soon as held)
  --days N              days to simulate (default 365)
  --seed N              seed of the random source: login bonuses and door outcomes (default 1)
  --start EPOCH         midnight of the first day, seconds since the epoch (default 1420070400,
                        2015-01-01; days are UTC days)

Output
  --out DIR             folder of the report (default build/economy): economy.md, economy.png,
                        milestones.csv, samples.csv, purchases.csv
  --data-dir DIR        folder for the simulated save file (default: a temporary folder, removed
                        afterwards); a folder that already holds a saved game is refused
  --help                this text

How the player buys
  At every moment the player picks, among the purchases whose conditions hold now (a locked
  debtor to unlock, a further loan below 1000, a debtor's office level with enough loans, the
  next tap level with enough lifetime taps), the one that raises the income per second the most
  per yen. The income counts the debtors' repayments and the taps at the player's pace (a tap's
  value, without combos and boosts). The player saves up for that purchase and buys it the
  moment the balance covers it, through the same operations as its window; loans and unlocks in
  the office, office and tap levels in the shop.

What is modelled (every yen goes through DataManager)
  - The game is opened for each session (load, then addSleepMoney's offline credit, thefts and
    guards included), played, and closed again (save). Between sessions it is closed.
  - The header bar's income: the total income per second times the elapsed time, fractions of a
    yen carried over, paused during door events; boosts counted down in whole seconds.
  - Taps: getTapPoint(), times min(combo, {most}) on every {every}th tap of a combo; a combo ends {combo} s
    after its last tap, and on leaving the office.
  - Door events: after {after} s of play in the office; {goal} taps at the player's pace to break, or {limit} s
    lost; a broken door pays max({least}, {door} s of income) and brings the combo back.
  - Intruders: checked once a second while playing; driven off at once they pay max({least}, {crush} s of
    income); left alone they take {theft} s of income after two hours.
  - The tutorial in the first session: {tutorial taps} taps, the first two debtors, its intruder, its door
    event, the {reward}-yen reward and the first login bonus; stories are skipped at once.
  - The daily login bonus on entering the office; boosts and guards used in the shop; every
    visit to the shop starts a new office scene (combo and door clock from 0).
  - The medals the screens award; the record screen is opened before each session ends.
  Not modelled: the share and review rewards, and the time spent reading stories and windows.
)";
  // Replaces every occurrence of each placeholder, since some, such as {goal}, appear more than
  // once. The search resumes after the inserted value, so inserted text is not scanned again for
  // the same name.
  for (const auto& [name, value] : rules)
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
      text.replace(at, std::string(name).size(), value);
  return text;
}

// Reads the arguments from left to right into `out`, then checks the values that depend on each
// other. Options not given keep what `out` already held, and a repeated option takes its last
// value. On Error or Help, `out` may already hold the options read before that point, so only Run
// means it is complete.
EconomyOptions::Outcome EconomyOptions::parse(const std::vector<std::string>& args, EconomyOptions& out,
                                              std::string& error) {
  PlayerProfile& p = out.player;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return Outcome::Help;
    // The switches take no value, so they are handled before the check for a following argument
    // and may stand last.
    if (arg == "--ignore-intruders") { p.driveOffIntruders = false; continue; }
    if (arg == "--no-boosts") { p.useBoosts = false; continue; }
    if (arg == "--no-guards") { p.useGuards = false; continue; }
    if (i + 1 >= args.size()) {
      error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument '" + arg + "'";
      return Outcome::Error;
    }
    // The next argument is consumed as the value whatever it looks like, so "-5" reaches the range
    // check instead of being taken for an option.
    const std::string& value = args[++i];
    double d = 0.0;
    long long n = 0;
    // Sets the message and yields the outcome, so a branch can refuse a value in one return:
    // "--sessions 0" gives "--sessions: a whole number from 1 to 24, not '0'".
    auto bad = [&](const char* what) {
      error = arg + ": " + what + ", not '" + value + "'";
      return Outcome::Error;
    };
    if (arg == "--taps-per-second") {
      if (!toDouble(value, d) || d <= 0.0 || d > 30.0) return bad("a number above 0 and at most 30");
      p.tapsPerSecond = d;
    } else if (arg == "--sessions") {
      // The range is checked on the long long, before the cast to int could change a large number
      // into an acceptable one.
      if (!toInteger(value, n) || n < 1 || n > 24) return bad("a whole number from 1 to 24");
      p.sessionsPerDay = static_cast<int>(n);
    } else if (arg == "--session-minutes") {
      if (!toDouble(value, d) || d <= 0.0 || d > 1440.0) return bad("a number of minutes above 0");
      p.sessionMinutes = d;
    } else if (arg == "--first-session") {
      if (!toDouble(value, d) || d < 0.0 || d >= 24.0) return bad("an hour from 0 to below 24");
      p.firstSessionHour = d;
    } else if (arg == "--day-hours") {
      // Zero is accepted here, but it only works with a single session; with more, the overlap
      // check below refuses it.
      if (!toDouble(value, d) || d < 0.0 || d >= 24.0) return bad("a number of hours from 0 to below 24");
      p.dayHours = d;
    } else if (arg == "--door-share") {
      if (!toDouble(value, d) || d < 0.0 || d > 1.0) return bad("a share from 0 to 1");
      p.doorShare = d;
    } else if (arg == "--days") {
      if (!toInteger(value, n) || n < 1 || n > 3650) return bad("a whole number of days from 1 to 3650");
      p.days = static_cast<int>(n);
    } else if (arg == "--seed") {
      // Negative seeds are refused, so the cast to unsigned keeps the number as typed.
      if (!toInteger(value, n) || n < 0) return bad("a whole number of 0 or more");
      p.seed = static_cast<std::uint64_t>(n);
    } else if (arg == "--start") {
      if (!toInteger(value, n) || n < 0) return bad("seconds since the epoch");
      p.start = n;
    } else if (arg == "--out") {
      out.outDir = value;
    } else if (arg == "--data-dir") {
      out.dataDir = value;
    } else {
      error = "unknown option '" + arg + "' (see --help)";
      return Outcome::Error;
    }
  }

  // Sessions must not overlap, within a day or into the next one.
  const double length = p.sessionMinutes * 60.0;
  // N sessions have N - 1 gaps between their starts: 3 sessions over 14 hours start 25200 s apart,
  // so each may last up to 420 minutes. Equality is allowed, with one session starting as the
  // previous ends. The first test also avoids dividing by zero for a single session.
  if (p.sessionsPerDay > 1 && length > p.dayHours * 3600.0 / (p.sessionsPerDay - 1)) {
    error = "sessions overlap: " + std::to_string(p.sessionsPerDay) + " sessions of " +
            std::to_string(p.sessionMinutes) + " min do not fit into " + std::to_string(p.dayHours) + " hours";
    return Outcome::Error;
  }
  // The next day's first session starts 24 hours after today's, so the first session's hour
  // cancels out. 23.9 hours plus a 10-minute session makes 86640 s, over the 86400 of a day.
  if (p.dayHours * 3600.0 + length > 86400.0) {
    error = "the day's last session runs into the next day's first";
    return Outcome::Error;
  }
  // The game keeps times as signed 32-bit seconds.
  if (p.start + (p.days + 1) * 86400LL > std::numeric_limits<std::int32_t>::max()) {
    // The extra day in the sum is needed because the last day's sessions can run past midnight:
    // the first starts before hour 24, and the checks above let the last end at most 24 hours
    // after that start.
    error = "--start and --days reach past 2038, beyond the game's 32-bit times";
    return Outcome::Error;
  }
  return Outcome::Run;
}
