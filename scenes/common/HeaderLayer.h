// The bar at the top of the office, the shop and the record screen (each adds one at tag 184).
// It shows the balance and the income per second, and it is where that income is earned: every
// frame it credits the income of the frame's time, carrying fractions of a yen to the next frame,
// except while a door event runs. It also counts the boosts down, switches between the normal
// and the boost music as a boost starts and ends, and awards the balance medals.
//
//   headerLayer = HeaderLayer::create();
//   addChild(headerLayer, HeaderLayer::TAG, HeaderLayer::TAG);
//   ...
//   headerLayer->showMoney();             // right after a purchase
//   HeaderLayer::numberFormat(Money{1234567});   // "1,234,567"
#pragma once

#include "engine/base/Geometry.h"
#include "scenes/common/ScreenLayer.h"
#include "state/Money.h"

#include <string>

class DataManager;

namespace engine {
class CharMapLabel;
}

class HeaderLayer : public ScreenLayer {
 public:
  static constexpr int TAG = 184;
  static constexpr int RIGHT_PICTURE_TAG = 10;
  static constexpr int BACKGROUND_TAG = 185;
  static constexpr int UNIT_LABEL_TAG = 186;  // "円" and "回收中。" share it
  static constexpr int MONEY_TAG = 187;
  static constexpr int RATE_TAG = 188;
  static constexpr int CUT_IN_TAG = 190;

  // The fields drawn in the header picture ("top_f_header.png", 640 x 110), inside their ink
  // outlines, in the picture's points from its bottom-left corner: the balance's white field
  // right of the coin, and the income's below it. A counter whose text grows past its field's
  // left edge is shrunk about its anchor to stay inside, never below COUNTER_MIN_SIZE of its
  // normal size while the rules can reach its text: at 60 % the income's digits are about as
  // tall as the smallest texts of the shop, and the largest balance (26 characters) needs 86 %,
  // the largest income the rules allow (20 characters) 80 %.
  static constexpr engine::Size HEADER_SIZE{640, 110};
  static constexpr engine::Rect MONEY_FIELD{121.75f, 57.75f, 496.5f, 40.5f};
  static constexpr engine::Rect RATE_FIELD{201.5f, 25.5f, 417, 25};
  static constexpr float MONEY_SCALE = 0.9f;
  static constexpr float RATE_SCALE = 0.7f;
  static constexpr float COUNTER_MIN_SIZE = 0.6f;

  static HeaderLayer* create();
  bool init() override;
  // Boost colour and music, income and counters, boost countdowns.
  void update(float dt) override;

  // Credits the income of `dt` seconds, keeping the fraction of a yen for later.
  void addMoney(float dt);
  // Brings both counters up to date (creating them the first time) and awards the balance medals.
  void showMoney();
  // The balance counter in red (a door event runs) or black; nothing before it exists.
  void changeLabelColor(bool red);
  // The income counter in orange with the boost music while a boost runs, else black with the
  // normal music; acts only when the state changed.
  void changeLabelFever();
  void showAchivementCutIn();

  // An amount in full with "," every three digits: 1234567 -> "1,234,567".
  static std::string numberFormat(Money v);
  // A rate with one decimal, rounded as "%.1f" rounds: 1234.56 -> "1,234.6".
  static std::string numberFormat(double x);

 private:
  struct Counter;
  static const Counter MONEY_COUNTER;
  static const Counter RATE_COUNTER;
  // Sets a counter's text, creating it and its unit the first time, and shrinks it to stay
  // inside its field of the header picture (or brings it back to its normal scale).
  void showCounter(const Counter& counter, const std::string& text);

  DataManager* dataManager = nullptr;
  float feverTick = 0;
  float miniFeverTick = 0;
  double incomeCarry = 0;
};
