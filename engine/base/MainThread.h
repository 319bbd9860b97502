// A queue of work for the engine's main thread. Any thread may post; the director runs what was
// posted inside Director::step, at the point where network completions are delivered.
#pragma once

#include <functional>

namespace engine {

class MainThread {
 public:
  // Thread-safe. The task runs on the main thread during a later (or the current) step.
  static void post(std::function<void()> task);
  // Runs every task posted so far, in order; tasks posted while draining wait for the next call.
  // Main thread only. Returns the number of tasks run.
  static int drain();
  // Number of tasks waiting.
  static int pending();
};

}  // namespace engine
