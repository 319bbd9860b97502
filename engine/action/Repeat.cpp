// An action a number of times in a row.
#include "engine/action/Repeat.h"

#include "engine/base/Log.h"

namespace engine {

// Plays one inner action times_ times, restarting it within the same step when it finishes.
// startWithTarget resets the counters, step does the work, and update turns a fraction of the
// duration into a step.
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    log("engine: Repeat needs an action");
    return false;
  }
  inner_ = action;
  times_ = times;
  setDuration(action->getDuration() * static_cast<float>(times));
  return true;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  count_ = 0;
  clock_ = 0;
  if (times_ > 0) inner_->startWithTarget(target);
}

float Repeat::step(float dt) {
  if (done_) return dt;
  RefPtr<Repeat> keep(this);
  clock_ += dt;
  if (times_ == 0) {
    done_ = true;
    return dt;
  }
  float left = dt;
  for (;;) {
    // With 0.2 s left in this run and a dt of 0.5, the next run gets the remaining 0.3 at once.
    left = inner_->step(left);
    if (!target_) return 0;
    if (!inner_->isDone()) return 0;
    inner_->stop();
    if (++count_ >= times_) {
      done_ = true;
      return left;
    }
    inner_->startWithTarget(target_);
  }
}

void Repeat::stop() {
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

void Repeat::update(float t) {
  const double wanted = t * static_cast<double>(duration_);
  if (wanted > clock_) step(static_cast<float>(wanted - clock_));
  // Rounding can leave the last run barely unfinished.
  if (t >= 1 && !done_) step(0);
}

}  // namespace engine
