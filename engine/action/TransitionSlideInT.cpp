// The new scene slides in from the top.
#include "engine/action/TransitionSlideInT.h"

#include "engine/scene/Stage.h"

namespace engine {

// Draws the old scene unmoved, then the new one over it at an offset that shrinks with progress.
TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene) {
  return makeRef<TransitionSlideInT>(duration, scene);
}

void TransitionSlideInT::drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress) {
  if (out_) out_->visit(renderer, parentTransform);
  // With a window height of 800, progress 0.25 gives an offset of 600.
  const float offset = (1 - progress) * Stage::get().getWinSize().height;
  in_->visit(renderer, parentTransform * AffineTransform::translation(0, offset));
}

}  // namespace engine
