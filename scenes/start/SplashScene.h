// The first scene: the studio's splash picture for 1.5 s, then a fade to the loading scene.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class SplashScene : public engine::Layer {
 public:
  static constexpr float SHOW_SECONDS = 1.5f;
  static constexpr float FADE_SECONDS = 0.5f;

  static engine::Scene* createScene();
  static SplashScene* create();
  bool init() override;
  // Replaces the running scene by the loading scene through a fade.
  void gameStart(float dt);
};
