// A debtor of the main scene. For now it carries the debtors' names and descriptions, by debtor
// index; the sprite itself is built with the main scene.
#pragma once

#include <string>

class AreaCharacter {
 public:
  // Debtor names, shown in the unlock and loan windows and in the shop.
  static const char* const NAME[10];
  // Debtor descriptions, shown in the unlock window.
  static const char* const DESCRIPT[10];

  // A copy of NAME[i].
  static std::string getName(int i);
};
