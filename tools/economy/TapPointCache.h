// The value of one tap as DataManager::getTapPoint() gives it, remembered for each tap level and
// boost multiplier. The operation reads its data file on every call, which is right for a player's
// taps and far too slow for the millions of taps of a simulated year; the value depends on nothing
// else, so the first answer for a level and multiplier is kept.
#pragma once

class DataManager;

class TapPointCache {
 public:
  TapPointCache();
  int get(const DataManager& dm);

 private:
  // By tap level (1 to 5) and boost multiplier (1, 3, 5 or 8); -1 until asked.
  int values_[6][9];
};
