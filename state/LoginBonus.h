// The daily login bonus: once per local calendar date the main scene hands out one random item.
#pragma once

class DataManager;

class LoginBonus {
 public:
  static LoginBonus* getInstance();

  // The local date as the integer yyyymmdd.
  static int today();
  // Whether today's bonus is still to be granted, the last one granted on `lastLoginBonusTime`
  // (yyyymmdd).
  bool isLoginBonus(int lastLoginBonusTime) const;
  // Grants `state` one random item (0 half guard, 1 full guard, 2 x3 boost; 60 : 35 : 5) and
  // records today's date there. Returns the item kind.
  int addItem(DataManager& state);
};
