// The base of every action: something that changes a node over time. Actions are reference
// counted; Node::runAction hands one to the action manager, which steps it every frame until it
// is done or stopped.
//
// Timing is exact: step(dt) returns the part of dt that was left over when the action finished
// inside the step, so that composite actions pass it on to the next member and a sequence of
// 0.3 s, 1 s and 0.3 s ends after exactly 1.6 s of frames whatever the frame length.
#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  // Binds the action to its target and captures the target's starting state.
  virtual void startWithTarget(Node* target);
  // Advances by dt seconds; returns the unused time once the action is done (0 while running).
  virtual float step(float dt) = 0;
  // Ends the action where it is and unbinds it; a stopped action does nothing more.
  virtual void stop();
  virtual bool isDone() const { return done_; }
  // Total length in seconds (0 for instant actions; RepeatForever reports its inner length).
  virtual float getDuration() const { return 0; }

  Node* getTarget() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

 protected:
  Node* target_ = nullptr;
  bool done_ = false;
  int tag_ = INVALID_TAG;

 private:
  friend class ActionManager;
  std::uint64_t addedIn_ = 0;  // the manager's update in which it was added
};

}  // namespace engine
