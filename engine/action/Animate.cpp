// Frame animations on sprites.
#include "engine/action/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns the elapsed fraction of the run into a frame index and sets that frame on the sprite only
// when the index changes. startWithTarget remembers the sprite's own frame, and stop() puts it
// back if the animation asks for it.
bool Animate::init(Animation* animation) {
  if (!animation) {
    log("engine: Animate needs an animation");
    return false;
  }
  animation_ = animation;
  setDuration(animation->getDuration());
  return true;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  if (!sprite_) log("engine: Animate runs on sprites only");
  original_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
  shown_ = -1;
}

void Animate::update(float t) {
  if (!target_ || !sprite_) return;
  const auto& frames = animation_->getFrames();
  if (frames.empty()) return;
  const long total = static_cast<long>(frames.size()) * std::max(1u, animation_->getLoops());
  // A small nudge so that a frame boundary reached by summed frame times counts as reached.
  long k = static_cast<long>(std::floor(static_cast<double>(t) * total + 1e-4));
  // With 4 frames and 2 loops, t = 0.625 gives k = 5 and index 1; t = 1 gives 8, clamped to 7, so
  // the last frame stays.
  k = std::clamp(k, 0L, total - 1);
  const int index = static_cast<int>(k % static_cast<long>(frames.size()));
  if (index != shown_) {
    shown_ = index;
    sprite_->setSpriteFrame(frames[static_cast<std::size_t>(index)]);
  }
}

void Animate::stop() {
  // Must come before the base stop(), which clears target_.
  if (target_ && sprite_ && animation_->getRestoreOriginalFrame() && original_) sprite_->setSpriteFrame(original_);
  sprite_ = nullptr;
  ActionInterval::stop();
}

}  // namespace engine
