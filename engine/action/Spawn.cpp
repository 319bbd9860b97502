// Actions at the same time; done with the longest.
#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

// Steps its members side by side with the same dt and is done once all of them are.
// startWithTarget starts them together, step stops each one as it finishes, and stop ends those
// that still have a target. update turns a fraction of the longest duration into a forward step.
Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) { return makeRef<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    actions_.emplace_back(a);
    longest = std::max(longest, a->getDuration());
  }
  setDuration(longest);
  return true;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  clock_ = 0;
  for (auto& a : actions_) a->startWithTarget(target);
}

float Spawn::step(float dt) {
  if (done_) return dt;
  RefPtr<Spawn> keep(this);
  clock_ += dt;
  // The spawn ends with the member that finishes last: its left-over time is the smallest.
  float left = dt;
  bool allDone = true;
  for (auto& a : actions_) {
    if (a->isDone()) continue;
    const float rest = a->step(dt);
    if (!target_) return 0;
    if (a->isDone()) {
      a->stop();
      // If members with 0.2 and 0.4 s to go both finish in a step of 0.5, they return 0.3 and 0.1,
      // and the spawn passes on 0.1.
      left = std::min(left, rest);
    } else {
      allDone = false;
    }
  }
  // An empty spawn gets here with allDone still true and hands back the whole dt.
  if (!allDone) return 0;
  done_ = true;
  return left;
}

void Spawn::stop() {
  for (auto& a : actions_)
    if (a->getTarget()) a->stop();
  ActionInterval::stop();
}

void Spawn::update(float t) {
  const double wanted = t * static_cast<double>(duration_);
  if (wanted > clock_) step(static_cast<float>(wanted - clock_));
  if (t >= 1 && !done_) step(0);
}

}  // namespace engine
