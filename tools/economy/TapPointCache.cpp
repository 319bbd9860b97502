// Tap values by tap level and boost multiplier.
#include "tools/economy/TapPointCache.h"

#include "state/DataManager.h"

// Fills a table of tap values on demand: a slot still at -1 is read from DataManager and kept,
// while a level or multiplier outside the table is asked afresh every time.
TapPointCache::TapPointCache() {
  for (auto& row : values_)
    for (int& v : row) v = -1;
}

int TapPointCache::get(const DataManager& dm) {
  const int level = dm.getTapLv();
  const int mag = dm.getPointMag();
  if (level < 1 || level > 5 || mag < 1 || mag > 8) return dm.getTapPoint();
  int& value = values_[level][mag];
  if (value < 0) value = dm.getTapPoint();
  return value;
}
