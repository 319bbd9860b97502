// Turns a node to an angle in degrees, the short way round.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// Works out a signed turn of at most 180 degrees at the start, then applies a share of it at each
// update.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees) { return makeRef<RotateTo>(duration, degrees); }
  bool init(float duration, float degrees) {
    setDuration(duration);
    end_ = degrees;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    delta_ = std::fmod(end_ - start_, 360.0f);
    // From 10 to 350 the difference is 340, which becomes -20; the node ends at -10, the same
    // direction as 350.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
  }
  void update(float t) override {
    if (target_) target_->setRotation(t >= 1 ? start_ + delta_ : start_ + delta_ * t);
  }

 private:
  float start_ = 0, end_ = 0, delta_ = 0;
};

}  // namespace engine
