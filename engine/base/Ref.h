// Intrusive reference counting for every engine object that game code holds by pointer: nodes,
// actions, listeners, touches.
//
// The rules, used everywhere:
//  - `create()` factories return a raw pointer whose count is 1 and that is already placed in the
//    autorelease pool; the pool releases it at the end of the current Director::step. Whoever wants
//    to keep it (a parent, the action manager, a RefPtr field) retains it before then.
//  - Parents retain their children; the action manager retains running actions; the event
//    dispatcher retains its listeners. Game code never deletes.
//  - RefPtr<T> is the smart pointer for fields that keep an object alive; WeakRef<T>
//    (engine/base/WeakRef.h) is the handle for call-backs that must not outlive their object.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain() { ++refs_; }
  // Drops one reference; the object is deleted when none is left.
  void release();
  // Hands one reference to the autorelease pool, which drops it when it is next drained.
  Ref* autorelease();
  unsigned getReferenceCount() const { return refs_; }

  // The cell that weak handles read: it holds this object until the object is destroyed or cuts
  // its handles off. Main thread only; a copy of the cell may travel to other threads.
  std::shared_ptr<Ref*> weakCell();

 protected:
  Ref() = default;
  virtual ~Ref();
  // Empties every weak handle taken so far; later handles watch the object afresh.
  void expireWeakRefs();

 private:
  unsigned refs_ = 1;
  // Shared with the weak handles; holds this object while they are live, null after.
  std::shared_ptr<Ref*> weakCell_;
};

// The objects waiting for their deferred release. Director::step drains it at the end of every
// frame; tests may drain it by hand.
class AutoreleasePool {
 public:
  static AutoreleasePool& getInstance();
  void addObject(Ref* object);
  // Releases everything added so far (objects added while draining wait for the next drain).
  void clear();
  std::size_t size() const { return objects_.size(); }
  bool contains(const Ref* object) const;

 private:
  std::vector<Ref*> objects_;
};

// A strong reference: retains on construction and assignment, releases on destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
  ~RefPtr() {
    if (p_) p_->release();
  }
  RefPtr& operator=(const RefPtr& o) {
    reset(o.p_);
    return *this;
  }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) {
      T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
      if (old) old->release();
    }
    return *this;
  }
  RefPtr& operator=(T* p) {
    reset(p);
    return *this;
  }
  void reset(T* p = nullptr) {
    if (p) p->retain();
    T* old = std::exchange(p_, p);
    if (old) old->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator T*() const { return p_; }

 private:
  T* p_ = nullptr;
};

// Allocates a T, runs its init(args...) and hands it to the pool; null (and the object deleted)
// when init answers false. The common body of every create() factory.
template <class T, class... Args>
T* makeRef(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
