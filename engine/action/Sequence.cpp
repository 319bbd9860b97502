// Actions one after another with exact carry-over of the time left when one finishes.
#include "engine/action/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

// Steps a list of actions in order, handing the time one leaves over to the next. current_ and
// currentStarted_ track the running member, and clock_ holds the time played, which update
// compares with the wanted time.
Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) { return makeRef<Sequence>(actions); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    actions_.emplace_back(a);
    total += a->getDuration();
  }
  setDuration(total);
  return true;
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
  clock_ = 0;
}

float Sequence::step(float dt) {
  if (done_) return dt;
  // A member may remove the node and so release this action; the reference keeps it alive until
  // step returns.
  RefPtr<Sequence> keep(this);
  clock_ += dt;
  float left = dt;
  while (current_ < actions_.size()) {
    FiniteTimeAction* a = actions_[current_].get();
    // Each member starts only when its turn comes, so it reads the node as the previous one left
    // it.
    if (!currentStarted_) {
      a->startWithTarget(target_);
      currentStarted_ = true;
    }
    left = a->step(left);
    if (!target_) return 0;  // stopped from inside the member (its node went away)
    if (!a->isDone()) return 0;
    a->stop();
    ++current_;
    currentStarted_ = false;
  }
  done_ = true;
  return left;
}

void Sequence::stop() {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

void Sequence::update(float t) {
  const double wanted = t * static_cast<double>(duration_);
  // Only forward moves count: with a duration of 2 and clock_ at 0.5, t = 0.5 steps by 0.5, while
  // a smaller t than before does nothing.
  if (wanted > clock_) step(static_cast<float>(wanted - clock_));
  if (t >= 1 && !done_) step(0);
}

}  // namespace engine
