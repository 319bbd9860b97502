// Per-frame updates and timed call-backs, safe against changes made from inside them.
#include "engine/scene/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {
// Sums of float frame times land this close to the exact due time.
constexpr double kEpsilon = 1e-5;
constexpr int kMaxCatchUpCalls = 100;
}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
  if (!target || target->updateSlot_ >= 0) return;
  target->updateSlot_ = static_cast<long>(updates_.size());
  updates_.push_back(target);
  updateAddedIn_.push_back(updating_ ? serial_ : 0);
}

void Scheduler::unscheduleUpdate(Node* target) {
  if (!target || target->updateSlot_ < 0) return;
  const auto slot = static_cast<std::size_t>(target->updateSlot_);
  target->updateSlot_ = -1;
  if (updating_) {
    updates_[slot] = nullptr;
    return;
  }
  updates_.erase(updates_.begin() + static_cast<long>(slot));
  updateAddedIn_.erase(updateAddedIn_.begin() + static_cast<long>(slot));
  for (std::size_t i = slot; i < updates_.size(); ++i) updates_[i]->updateSlot_ = static_cast<long>(i);
}

bool Scheduler::isUpdateScheduled(const Node* target) const { return target && target->updateSlot_ >= 0; }

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Node* target) {
  for (auto& t : timers_)
    if (!t->dead && t->target == target && t->key == key) return t.get();
  return nullptr;
}

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
  if (!callback) return;
  if (Timer* old = findTimer(key, target)) {
    old->dead = true;
    if (target) --target->timerCount_;
  }
  auto t = std::make_unique<Timer>();
  t->callback = std::move(callback);
  t->target = target;
  t->key = key;
  t->interval = std::max(0.0f, interval);
  t->delay = std::max(0.0f, delay);
  t->inDelay = t->delay > 0;
  t->repeat = repeat;
  t->addedIn = updating_ ? serial_ : 0;
  if (target) ++target->timerCount_;
  timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(Callback callback, Node* target, float delay, const std::string& key) {
  schedule(std::move(callback), target, 0, 0, delay, key);
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
  if (Timer* t = findTimer(key, target)) {
    t->dead = true;
    if (target) --const_cast<Node*>(target)->timerCount_;
    if (!updating_) compact();
  }
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
  if (!target) return;
  if (target->timerCount_ > 0) {
    for (auto& t : timers_)
      if (!t->dead && t->target == target) t->dead = true;
    const_cast<Node*>(target)->timerCount_ = 0;
    if (!updating_) compact();
  }
  unscheduleUpdate(const_cast<Node*>(target));
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
  return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

void Scheduler::update(float dt) {
  const bool outer = !updating_;
  updating_ = true;
  const std::uint64_t serial = ++serial_;

  // Per-frame updates. Entries added during this pass have addedIn == serial.
  for (std::size_t i = 0; i < updates_.size(); ++i) {
    Node* node = updates_[i];
    if (!node || updateAddedIn_[i] == serial || !node->isRunning()) continue;
    RefPtr<Node> keep(node);
    node->update(dt);
  }

  // Timers. Index loop: call-backs may add timers (appended, not run now) or kill any timer.
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    Timer* t = timers_[i].get();
    if (t->dead || t->addedIn == serial) continue;
    if (t->target && !t->target->isRunning()) continue;
    RefPtr<Node> keep(t->target);
    t->elapsed += dt;
    // A one-shot or first call waits for the delay, later ones for the interval. A frame of
    // absurd length (a clock jump) fires a bounded number of catch-up calls and drops the rest.
    for (int calls = 0;; ++calls) {
      if (calls == kMaxCatchUpCalls) {
        t->elapsed = 0;
        log("engine: schedule \"%s\" dropped the rest of a long frame", t->key.c_str());
        break;
      }
      const double due = t->inDelay ? t->delay : t->interval;
      if (t->elapsed + kEpsilon < due) break;
      const double passed = due > 0 ? due : t->elapsed;
      t->elapsed = due > 0 ? std::max(0.0, t->elapsed - due) : 0.0;
      t->inDelay = false;
      const bool last = t->repeat != REPEAT_FOREVER && t->timesRun >= t->repeat;
      ++t->timesRun;
      if (last) {
        t->dead = true;
        if (t->target) --t->target->timerCount_;
      }
      // Called in place, so a call-back keeps the state it carries from call to call. A timer
      // replaced or unscheduled meanwhile is only marked dead; its object lives until compact().
      t->callback(static_cast<float>(passed));
      if (t->dead || due <= 0) break;
    }
  }

  if (outer) {
    updating_ = false;
    compact();
  }
}

void Scheduler::compact() {
  std::size_t w = 0;
  for (std::size_t r = 0; r < updates_.size(); ++r) {
    if (!updates_[r]) continue;
    updates_[w] = updates_[r];
    updateAddedIn_[w] = updateAddedIn_[r];
    updates_[w]->updateSlot_ = static_cast<long>(w);
    ++w;
  }
  updates_.resize(w);
  updateAddedIn_.resize(w);
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }), timers_.end());
}

void Scheduler::unscheduleAll() {
  for (Node* n : updates_)
    if (n) n->updateSlot_ = -1;
  for (auto& t : timers_)
    if (!t->dead && t->target) t->target->timerCount_ = 0;
  updates_.clear();
  updateAddedIn_.clear();
  if (updating_) {
    // Called from inside a call-back: the running timer must outlive its own call.
    for (auto& t : timers_) t->dead = true;
  } else {
    timers_.clear();
  }
}

}  // namespace engine
