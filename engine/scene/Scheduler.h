// Per-frame updates and timed call-backs. Nodes schedule through Node::scheduleUpdate,
// Node::schedule and Node::scheduleOnce; a node's entries only run while the node is running,
// and go away when the node is cleaned up or destroyed. Entries with no node (target null) always
// run.
//
// One Scheduler::update(dt) first calls update(dt) on every node that asked for it, in the order
// they asked, then runs the timers that came due. Anything scheduled during an update first runs
// on the next one; anything unscheduled during it does not run again, even later in the same one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

  void scheduleUpdate(Node* target);
  void unscheduleUpdate(Node* target);
  bool isUpdateScheduled(const Node* target) const;

  // Calls `callback` every `interval` seconds (0: every frame), `repeat` + 1 times in all
  // (REPEAT_FOREVER: without end). The first call comes `delay` seconds from now when delay > 0,
  // else `interval` seconds from now. The callback receives the time since its previous call
  // (or since it was scheduled). Time is carried over exactly: a timer of 0.5 s fires at 0.5,
  // 1.0, 1.5 ... s of accumulated frame time, several times in one long frame if need be.
  // Scheduling an existing (target, key) again replaces it.
  void schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                const std::string& key);
  void scheduleOnce(Callback callback, Node* target, float delay, const std::string& key);
  void unschedule(const std::string& key, const Node* target);
  void unscheduleAllForTarget(const Node* target);
  bool isScheduled(const std::string& key, const Node* target) const;

  void update(float dt);
  // Forgets every entry (between tests).
  void unscheduleAll();

 private:
  struct Timer {
    Callback callback;
    Node* target = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned timesRun = 0;
    bool inDelay = false;
    bool dead = false;
    std::uint64_t addedIn = 0;
  };

  Timer* findTimer(const std::string& key, const Node* target);
  void compact();

  std::vector<Node*> updates_;  // null: removed while updating
  std::vector<std::uint64_t> updateAddedIn_;
  std::vector<std::unique_ptr<Timer>> timers_;
  bool updating_ = false;
  std::uint64_t serial_ = 0;
};

}  // namespace engine
