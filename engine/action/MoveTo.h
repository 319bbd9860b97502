// Moves a node in a straight line to a point. A move made by others meanwhile (the screen
// turned under it) is carried over: start and end shift with it, as MoveBy's start does.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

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
    start_ = previous_ = target->getPosition();
  }
  void update(float t) override {
    if (!target_) return;
    const Vec2 outside = target_->getPosition() - previous_;
    start_ += outside;
    end_ += outside;
    previous_ = start_ + (end_ - start_) * t;
    target_->setPosition(previous_);
  }

 private:
  Vec2 start_, end_, previous_;
};

}  // namespace engine
