// A queue of work for the engine's main thread. Any thread may post; the director runs what was
// posted inside Director::step, at the point where network completions are delivered.
//
// A task that touches a screen or a node is posted with its owner: it is dropped, not run, when
// the owner is gone or cleaned up by then (the footer replaced the scene, the window closed).
// The plain form is for work that touches only singletons.
//
//   engine::WeakRef<engine::Node> owner(window);          // taken on the main thread
//   std::thread([owner] {
//     std::string text = slowWork();
//     engine::MainThread::post(owner, [owner, text] { showResult(owner.get(), text); });
//   }).detach();
#pragma once

#include "engine/base/WeakRef.h"

#include <functional>

namespace engine {

class MainThread {
 public:
  // Thread-safe. The task runs on the main thread during a later (or the current) step.
  static void post(std::function<void()> task);
  // The same, run only if `owner` is still alive and not cleaned up when its turn comes.
  static void post(WeakRef<Ref> owner, std::function<void()> task);
  // Runs every task posted so far, in order; tasks posted while draining wait for the next call.
  // Main thread only. Returns the number of tasks run.
  static int drain();
  // Number of tasks waiting.
  static int pending();
};

}  // namespace engine
