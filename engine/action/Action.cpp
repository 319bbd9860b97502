// The base of actions: binding to a target, stopping, and the timing of interval and instant
// actions with exact carry-over of the unused part of a step.
#include "engine/action/Action.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  done_ = false;
}

void Action::stop() { target_ = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

float ActionInterval::step(float dt) {
  if (done_) return dt;
  elapsed_ += std::max(0.0f, dt);
  const double duration = duration_;
  if (elapsed_ + TIME_EPSILON >= duration) {
    done_ = true;
    update(1.0f);
    return static_cast<float>(std::max(0.0, elapsed_ - duration));
  }
  update(static_cast<float>(elapsed_ / duration));
  return 0;
}

float ActionInstant::step(float dt) {
  if (done_) return dt;
  done_ = true;
  execute();
  return dt;
}

}  // namespace engine
