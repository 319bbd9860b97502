// Moves a progress bar's percentage from where it is to a value.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/ProgressBar.h"

namespace engine {

class ProgressTo : public ActionInterval {
 public:
  static ProgressTo* create(float duration, float toPercent) { return makeRef<ProgressTo>(duration, toPercent); }
  bool init(float duration, float toPercent) {
    setDuration(duration);
    to_ = toPercent;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    bar_ = dynamic_cast<ProgressBar*>(target);
    from_ = bar_ ? bar_->getPercentage() : 0;
  }
  void update(float t) override {
    if (target_ && bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
  }

 private:
  float from_ = 0, to_ = 100;
  ProgressBar* bar_ = nullptr;
};

}  // namespace engine
