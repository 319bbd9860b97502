// Delivers touches, keys and wheel turns to listeners. The platform injects input in design points with the
// dispatch* calls; listeners come and go at any time, also from inside their own handlers.
//
// Touch order: fixed-priority listeners below 0, then the scene-graph listeners from the top-most
// drawn node down, then fixed-priority listeners above 0. A scene-graph listener only hears
// touches while its node and all its ancestors are visible and in the running scene (nothing
// during a scene transition). Keys go to every enabled listener in the same order (scene-graph
// listeners need their node in the running scene, visible or not) until one stops the event.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <map>
#include <vector>

namespace engine {

class Node;

class EventDispatcher {
 public:
  // The listener follows the node: silent while the node is hidden or away from the running
  // scene, removed when the node is cleaned up or destroyed.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeAllEventListeners();
  std::size_t listenerCount() const;

  // Touch input, `id` naming the finger, `location` in design points.
  void dispatchTouchBegan(int id, const Vec2& location);
  // A touch aimed at `target` (a key pressing a node, KeyTap): it begins as any other, but only
  // when the listener of `target` or of one of its ancestors claims it before any other listener
  // swallows it; otherwise every claim is cancelled at once and it ends there. Whether a listener
  // (with a target: the target's own) holds the touch.
  bool dispatchTouchBeganAt(int id, const Vec2& location, const Node* target);
  void dispatchTouchMoved(int id, const Vec2& location);
  void dispatchTouchEnded(int id, const Vec2& location);
  void dispatchTouchCancelled(int id, const Vec2& location);
  // Cancels every touch in progress (a scene change or the app going to the background).
  void cancelAllTouches();
  void dispatchKeyPressed(KeyCode key);
  void dispatchKeyReleased(KeyCode key);
  // A turn of the mouse wheel with the pointer at `location` (design points), in notches,
  // positive away from the user. Goes to wheel listeners in touch order until one takes it.
  void dispatchScroll(const Vec2& location, float notches);

  // Whether any touch is down.
  bool hasActiveTouches() const { return !touches_.empty(); }

 private:
  struct ActiveTouch {
    RefPtr<Touch> touch;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimedBy;
  };

  // The listeners of a kind that may hear an event now, in delivery order.
  void collect(int kind, bool touch, std::vector<RefPtr<EventListener>>& out);
  void finishTouch(int id, const Vec2& location, bool cancelled);
  static void numberNodes(Node* node, bool needVisible, long& counter);
  static void clearNumbers(Node* node);

  std::vector<RefPtr<EventListener>> listeners_;
  std::map<int, ActiveTouch> touches_;
  unsigned long added_ = 0;
};

}  // namespace engine
