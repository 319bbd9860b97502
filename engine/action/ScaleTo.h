// Scales a node to a factor (or one factor per axis).
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

// Reads both axis scales when it starts and blends each one linearly towards its end value. From 1
// to 3, t = 0.25 gives 1.5. A subclass may replace the end values after this class's
// startWithTarget has filled in the start values, as ScaleBy does.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale) { return makeRef<ScaleTo>(duration, scale, scale); }
  static ScaleTo* create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleTo>(duration, scaleX, scaleY);
  }
  bool init(float duration, float scaleX, float scaleY) {
    setDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
  }
  void update(float t) override {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
  }

 protected:
  float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

}  // namespace engine
