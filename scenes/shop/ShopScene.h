// The shop screen. For now it carries the names of the four items; the screen itself is built
// with the shop.
#pragma once

class ShopScene {
 public:
  static const char* const FEVER_ITEM_NAME;         // the x5 boost
  static const char* const MINI_FEVER_ITEM_NAME;    // the x3 boost
  static const char* const DEFENCE_ITEM_NAME;       // the full guard
  static const char* const MINI_DEFENCE_ITEM_NAME;  // the half guard
};
