// A debtor figure walking to the desk in the office, and the debtors' names and descriptions, by
// debtor index.
//
//   auto* figure = AreaCharacter::create(3);   // frame "main_s_chara03_00.png"
#pragma once

#include "engine/scene/Sprite.h"
#include "state/GameTexts.h"

#include <string>

class AreaCharacter : public engine::Sprite {
 public:
  // A figure of debtor i; null when its picture cannot be set.
  static AreaCharacter* create(int i);
  bool init(int i);
  ~AreaCharacter() override;

  // Debtor names, shown in the unlock and loan windows and in the shop (the game's text table).
  static constexpr const char* const (&NAME)[10] = GameTexts::DEBTOR_NAME;
  // Debtor descriptions, shown in the unlock window.
  static const char* const DESCRIPT[10];

  using engine::Node::getName;
  // A copy of NAME[i]; an empty text (and a log line) for an index outside 0 to 9.
  static std::string getName(int i);
};
