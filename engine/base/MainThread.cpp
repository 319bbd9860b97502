// The main-thread work queue.
#include "engine/base/MainThread.h"

#include <deque>
#include <mutex>

namespace engine {

namespace {
// Holds posted tasks behind a mutex until the main thread calls drain, which runs them in order.
struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
};
Queue& queue() {
  static Queue* q = new Queue;
  return *q;
}
}  // namespace

void MainThread::post(std::function<void()> task) {
  auto& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.tasks.push_back(std::move(task));
}

void MainThread::post(WeakRef<Ref> owner, std::function<void()> task) {
  post([owner = std::move(owner), task = std::move(task)] {
    // The owner is tested when the task's turn comes. A task dropped here still counts in drain's
    // result.
    if (owner && task) task();
  });
}

int MainThread::drain() {
  std::deque<std::function<void()>> batch;
  {
    auto& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    // Taking the batch out lets the tasks run unlocked, so a task can call post without
    // deadlocking.
    batch.swap(q.tasks);
  }
  for (auto& task : batch) task();
  return static_cast<int>(batch.size());
}

int MainThread::pending() {
  auto& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return static_cast<int>(q.tasks.size());
}

}  // namespace engine
