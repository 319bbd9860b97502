// Moves a node in a straight line to a point.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

// Reads the node's position when it starts and sets a point on the line to end_ at each update.
// From x 10 to x 30, t = 0.25 gives 15. Moves made by others meanwhile are overwritten.
class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position) { return makeRef<MoveTo>(duration, position); }
  bool init(float duration, const Vec2& position) {
    setDuration(duration);
    end_ = position;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
  }
  void update(float t) override {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
  }

 private:
  Vec2 start_, end_;
};

}  // namespace engine
