// Turns a node by an angle in degrees (positive: clockwise).
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

// Adds a share of delta_ to the angle read at the start, so each new start turns on from where the
// node then is. Other turns made during the run are overwritten, since update sets the whole
// angle.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees) { return makeRef<RotateBy>(duration, deltaDegrees); }
  bool init(float duration, float deltaDegrees) {
    setDuration(duration);
    delta_ = deltaDegrees;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
  }
  void update(float t) override {
    if (target_) target_->setRotation(start_ + delta_ * t);
  }

 private:
  float start_ = 0, delta_ = 0;
};

}  // namespace engine
