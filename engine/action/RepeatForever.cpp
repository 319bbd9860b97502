// An action without end.
#include "engine/action/RepeatForever.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"

namespace engine {

bool RepeatForever::init(FiniteTimeAction* action) {
  if (!action) {
    log("engine: RepeatForever needs an action");
    return false;
  }
  inner_ = action;
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

float RepeatForever::step(float dt) {
  RefPtr<RepeatForever> keep(this);
  float left = dt;
  // A frame of absurd length (a clock jump) must not spin here: past this many cycles in one
  // step the rest of the frame is dropped.
  constexpr int kMaxCyclesPerStep = 1000;
  for (int cycles = 0;; ++cycles) {
    if (cycles == kMaxCyclesPerStep) {
      log("engine: a repeating action skipped %g s of a long frame", static_cast<double>(left));
      return 0;
    }
    left = inner_->step(left);
    if (!target_) return 0;
    if (!inner_->isDone()) return 0;
    inner_->stop();
    inner_->startWithTarget(target_);
    // An action with no length runs once a frame, not endlessly within one.
    if (inner_->getDuration() <= ActionInterval::TIME_EPSILON) return 0;
  }
}

void RepeatForever::stop() {
  if (inner_->getTarget()) inner_->stop();
  Action::stop();
}

}  // namespace engine
