// Blinks a node: `times` hide-and-show cycles over the duration. The node's visibility is
// restored when the blinking ends or is stopped.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int times) { return makeRef<Blink>(duration, times); }
  bool init(float duration, int times) {
    setDuration(duration);
    times_ = times < 1 ? 1 : times;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
  }
  void update(float t) override {
    if (!target_) return;
    if (t >= 1) {
      target_->setVisible(wasVisible_);
      return;
    }
    // Each cycle: hidden in its first half, shown in its second.
    const float slice = 1.0f / times_;
    target_->setVisible(std::fmod(t, slice) >= slice / 2);
  }
  void stop() override {
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
  }

 private:
  int times_ = 1;
  bool wasVisible_ = true;
};

}  // namespace engine
