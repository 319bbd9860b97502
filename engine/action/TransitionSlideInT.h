// A transition in which the new scene slides in from the top over the old one.
#pragma once

#include "engine/action/TransitionScene.h"

namespace engine {

class TransitionSlideInT : public TransitionScene {
 public:
  static TransitionSlideInT* create(float duration, Scene* scene);
  bool init(float duration, Scene* scene) { return initWithDuration(duration, scene); }

 protected:
  void drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress) override;
};

}  // namespace engine
