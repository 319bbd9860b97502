// Moves a node by an offset. Relative: it adds to whatever else moves the node meanwhile.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta) { return makeRef<MoveBy>(duration, delta); }
  bool init(float duration, const Vec2& delta) {
    setDuration(duration);
    delta_ = delta;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
  }
  void update(float t) override {
    if (!target_) return;
    // Follow moves made by others since the last update.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
  }

 private:
  Vec2 delta_, start_, previous_;
};

}  // namespace engine
