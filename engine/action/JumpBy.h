// Moves a node by an offset in a number of parabolic hops of a height. Relative like MoveBy; with
// a zero offset the node jumps in place and ends exactly where it started.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps) {
    return makeRef<JumpBy>(duration, delta, height, jumps);
  }
  bool init(float duration, const Vec2& delta, float height, int jumps) {
    setDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = jumps < 1 ? 1 : jumps;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
  }
  void update(float t) override {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    const float hop = t >= 1 ? 0 : std::fmod(t * jumps_, 1.0f);
    const float lift = 4 * height_ * hop * (1 - hop);
    previous_ = start_ + delta_ * t + Vec2(0, lift);
    target_->setPosition(previous_);
  }

 protected:
  Vec2 delta_, start_, previous_;
  float height_ = 0;
  int jumps_ = 1;
};

}  // namespace engine
