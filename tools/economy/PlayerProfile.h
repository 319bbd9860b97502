// The simulated player of the balance report: how fast and how often they play, and what they do
// with doors, intruders and items. Every field is an option of the economy tool.
#pragma once

#include <cstdint>

struct PlayerProfile {
  // Taps on the telephone per second while playing (also the pace of taps on a door).
  double tapsPerSecond = 3.0;
  // Play sessions per day and the length of each, in minutes.
  int sessionsPerDay = 3;
  double sessionMinutes = 10.0;
  // The first session of a day starts at this hour; the others follow evenly up to
  // firstSessionHour + dayHours (a single session starts at firstSessionHour).
  double firstSessionHour = 8.0;
  double dayHours = 14.0;
  // Share of door events the player breaks open (each event is won with this probability).
  double doorShare = 0.9;
  // Whether an intruder is driven off the moment he shows up while the game is open.
  bool driveOffIntruders = true;
  // Whether boost items are used in the shop as soon as one is held and the same boost is not
  // running, and whether guard items are armed as soon as one is held and none of that kind is.
  bool useBoosts = true;
  bool useGuards = true;
  // Length of the simulation in days, the seed of the random source and the first day's midnight
  // (seconds since the epoch; the days are those of the local time zone).
  int days = 365;
  std::uint64_t seed = 1;
  std::int64_t start = 1420070400;  // 2015-01-01 00:00 UTC

  // Start of session s of day d, in seconds after `start`.
  double sessionStart(int day, int session) const {
    const double spacing = sessionsPerDay > 1 ? dayHours * 3600.0 / (sessionsPerDay - 1) : 0.0;
    return day * 86400.0 + firstSessionHour * 3600.0 + session * spacing;
  }
};
