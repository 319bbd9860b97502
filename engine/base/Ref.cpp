// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Ref::~Ref() { expireWeakRefs(); }

std::shared_ptr<Ref*> Ref::weakCell() {
  if (!weakCell_) weakCell_ = std::make_shared<Ref*>(this);
  return weakCell_;
}

void Ref::expireWeakRefs() {
  if (!weakCell_) return;
  *weakCell_ = nullptr;
  // Handles sharing the cell now read null; dropping our own share makes the next weakCell()
  // create a new one.
  weakCell_.reset();
}

void Ref::release() {
  // The count is unsigned, so decrementing it at 0 would wrap round to a huge value.
  if (refs_ == 0) {
    log("engine: release of an object that has no reference left");
    return;
  }
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().addObject(this);
  return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::addObject(Ref* object) {
  if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
  std::vector<Ref*> batch;
  // Swapped out first because a destructor run by release() may autorelease another object, and
  // adding to the vector being walked could invalidate the loop.
  batch.swap(objects_);
  for (Ref* object : batch) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
