// The base of easing wrappers: runs another action over the same time with a reshaped clock.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"

namespace engine {

class EaseRateAction : public ActionInterval {
 public:
  bool init(ActionInterval* action, float rate) {
    if (!action) {
      log("engine: an easing needs an action");
      return false;
    }
    inner_ = action;
    rate_ = rate > 0 ? rate : 1;
    setDuration(action->getDuration());
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
  }
  void update(float t) override {
    if (target_) inner_->update(t >= 1 ? 1 : ease(t));
  }
  void stop() override {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
  }

 protected:
  virtual float ease(float t) const = 0;
  RefPtr<ActionInterval> inner_;
  float rate_ = 1;
};

}  // namespace engine
