// Fade through a colour.
#include "engine/action/TransitionFade.h"

#include "engine/scene/Stage.h"

#include <algorithm>

namespace engine {

// Paints one of the two scenes each frame and then a window-sized quad of the colour over it, with
// an opacity worked out from the progress TransitionScene passes in.
TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  return makeRef<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
  color_ = color;
  return initWithDuration(duration, scene);
}

void TransitionFade::drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress) {
  // First half: old scene under a rising veil; second half: new scene under a falling one.
  Scene* shown = progress < 0.5f ? out_.get() : in_.get();
  // Peaks at 1 when progress is 0.5, the point where the scenes swap; 0.25 and 0.75 both give 0.5.
  const float veil = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
  if (shown) shown->visit(renderer, parentTransform);
  // Adding 0.5 makes the cast round to nearest: a veil of 0.5 gives 127.5 + 0.5 = 128.
  const auto alpha = static_cast<std::uint8_t>(std::clamp(veil, 0.0f, 1.0f) * 255 + 0.5f);
  if (alpha == 0) return;
  const Size s = Stage::get().getWinSize();
  const Vec2 local[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
  for (int i = 0; i < 4; ++i) quad_[i] = Vertex{parentTransform.apply(local[i]), Color4B(color_, alpha), Vec2()};
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  renderer.drawTriangles(nullptr, quad_.data(), 4, kIndices, 6);
}

}  // namespace engine
