// A listener for the mouse wheel (and a touchpad's two-finger scroll). onScroll gets the pointer
// in design points and the turn in notches, positive away from the user (towards the top of a
// page); it answers whether it took the turn. Listeners hear it in touch order, top-most drawn
// first, and the first that takes it ends its delivery, so a window over a list can keep the
// turn from the list by taking it.
//
//   auto* wheel = EventListenerWheel::create();
//   wheel->onScroll = [](const Vec2& at, float notches) { return false; };
//   dispatcher->addEventListenerWithSceneGraphPriority(wheel, node);
#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/EventListener.h"

#include <functional>

namespace engine {

class EventListenerWheel : public EventListener {
 public:
  static EventListenerWheel* create();

  std::function<bool(const Vec2& location, float notches)> onScroll;

  EventListenerWheel() : EventListener(Kind::Wheel) {}
  bool init() { return true; }
};

}  // namespace engine
