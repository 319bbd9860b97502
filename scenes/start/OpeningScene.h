// The opening, shown only the very first time the game is played: the story text slides into
// place over the night office, then the office screen starts. It counts as seen (and is saved so)
// as soon as it starts, and cannot be skipped.
#pragma once

#include "scenes/common/ScreenLayer.h"

namespace engine {
class Scene;
}

class OpeningScene : public ScreenLayer {
 public:
  static constexpr int BACKGROUND_TAG = 5;
  static constexpr int STORY_TAG = 6;
  static constexpr float WAIT_SECONDS = 3;
  static constexpr float MOVE_SECONDS = 8;
  static constexpr float STAY_SECONDS = 2;

  static engine::Scene* createScene();
  static OpeningScene* create();
  bool init() override;
};
