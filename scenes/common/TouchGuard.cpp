/*
 * Lays an invisible node over a window to claim its touches, and removes it after a short delay.
 */
#include "scenes/common/TouchGuard.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

#include <limits>

void TouchGuard::holdBack(engine::Node* window) {
  if (!window) return;
  auto* guard = engine::Node::create();
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch; a touch that is not claimed would not be swallowed either.
  listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  guard->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, guard);
  guard->scheduleOnce([guard](float) { guard->removeFromParent(); }, HOLD_BACK_SECONDS, "holdBack");
  // The highest z-order puts the guard ahead of the window's buttons when touches are handed out
  // by scene order.
  window->addChild(guard, std::numeric_limits<int>::max(), "TouchGuard");
}
