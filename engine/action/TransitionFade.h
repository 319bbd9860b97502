// A transition through a colour (black by default): the old scene fades out to the colour during
// the first half, the new one fades in from it during the second.
#pragma once

#include "engine/action/TransitionScene.h"
#include "engine/render/Renderer.h"

#include <array>

namespace engine {

class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
  bool init(float duration, Scene* scene, const Color3B& color);

 protected:
  void drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress) override;

 private:
  Color3B color_ = Color3B::BLACK;
  std::array<Vertex, 4> quad_{};
};

}  // namespace engine
