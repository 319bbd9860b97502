// Moves a progress bar's percentage from where it is when the action starts to a value.
#pragma once

#include "engine/action/ProgressFromTo.h"

namespace engine {

class ProgressTo : public ProgressFromTo {
 public:
  static ProgressTo* create(float duration, float toPercent) { return makeRef<ProgressTo>(duration, toPercent); }
  bool init(float duration, float toPercent) { return ProgressFromTo::init(duration, 0, toPercent); }
  void startWithTarget(Node* target) override {
    ProgressFromTo::startWithTarget(target);
    from_ = bar_ ? bar_->getPercentage() : 0;
  }
};

}  // namespace engine
