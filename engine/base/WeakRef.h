// A weak handle to an engine object: it reads null once the object is gone, and for nodes once
// the node has been cleaned up (removed with clean-up, or its scene replaced). Call-backs that
// arrive later than the screen that asked for them (an HTTP completion, a task posted from
// another thread) hold one instead of a raw pointer.
//
// Take the handle and read it on the main thread; copies of it may be carried by other threads.
//
//   engine::WeakRef<ShopScene> screen(this);
//   worker = std::thread([screen] {
//     engine::MainThread::post(screen, [screen] { screen.get()->refresh(); });  // runs only while
//   });                                                                        // the screen lives
#pragma once

#include "engine/base/Ref.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakRef(U* object) : cell_(object ? static_cast<Ref*>(object)->weakCell() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakRef(const WeakRef<U>& other) : cell_(other.cell_) {}

  // The object, or null once it is gone or cleaned up.
  T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
  bool expired() const { return get() == nullptr; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  template <class U>
  friend class WeakRef;
  std::shared_ptr<Ref*> cell_;
};

}  // namespace engine
