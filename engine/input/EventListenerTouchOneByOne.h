// A listener that sees touches one at a time. onTouchBegan answers whether it claims the touch;
// only a claimed touch brings it the touch's moves, end or cancellation. A swallowing listener
// that claims a touch hides it from every listener after it.
#pragma once

#include "engine/input/EventListener.h"

#include <functional>

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }

  EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
  bool init() { return true; }

 private:
  bool swallow_ = false;
};

}  // namespace engine
