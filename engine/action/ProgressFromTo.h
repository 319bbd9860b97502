// Moves a progress bar's percentage from one value to another.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/ProgressBar.h"

namespace engine {

class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float fromPercent, float toPercent) {
    return makeRef<ProgressFromTo>(duration, fromPercent, toPercent);
  }
  bool init(float duration, float fromPercent, float toPercent) {
    setDuration(duration);
    from_ = fromPercent;
    to_ = toPercent;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    // On a node that is not a progress bar the cast gives null, and update then changes nothing
    // while the action runs its course.
    bar_ = dynamic_cast<ProgressBar*>(target);
  }
  void update(float t) override {
    if (target_ && bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
  }

 protected:
  float from_ = 0, to_ = 100;
  ProgressBar* bar_ = nullptr;
};

}  // namespace engine
