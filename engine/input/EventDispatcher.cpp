// Delivery of touches and keys to listeners in drawing order, safe against listeners and nodes
// that go away while an event is being delivered.
#include "engine/input/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventListenerWheel.h"
#include "engine/input/EventTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Stage.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

// Turns injected touches, keys and wheel turns into calls on registered listeners. Touch-down,
// keys and wheel first go through collect(), which numbers the running scene in drawing order and
// returns a sorted snapshot, so handlers may add or remove listeners while it is walked. Listeners
// that claim a touch at its start are stored under its id in touches_, and moves and ends go to
// those claimers alone, without a new collect(). Each loop checks the registration flag again
// before a call, because an earlier handler may have removed a later listener.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return makeRef<EventListenerTouchOneByOne>(); }
EventListenerKeyboard* EventListenerKeyboard::create() { return makeRef<EventListenerKeyboard>(); }
EventListenerWheel* EventListenerWheel::create() { return makeRef<EventListenerWheel>(); }
Touch* Touch::create(int id, const Vec2& location) { return makeRef<Touch>(id, location); }

// Numbers the nodes in drawing order. With `needVisible`, hidden subtrees are skipped (their
// nodes keep -1).
void EventDispatcher::numberNodes(Node* node, bool needVisible, long& counter) {
  if (needVisible && !node->isVisible()) return;
  const auto& children = node->getChildren();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberNodes(children[i], needVisible, counter);
  node->drawOrder_ = counter++;
  for (; i < children.size(); ++i) numberNodes(children[i], needVisible, counter);
}

void EventDispatcher::clearNumbers(Node* node) {
  // Walks hidden subtrees too. Between two collects the numbers are back at -1, which is how
  // collect() recognises a node that the next walk did not reach.
  node->drawOrder_ = -1;
  for (Node* child : node->getChildren()) clearNumbers(child);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node) {
    log("engine: a listener needs a listener and a node");
    return;
  }
  if (listener->registered_) {
    log("engine: a listener can only be added once");
    return;
  }
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  listener->registered_ = true;
  listener->added_ = ++added_;
  // This count lets removeEventListenersForTarget() skip its search for nodes without listeners,
  // so every path that clears node_ must lower it first.
  ++node->listenerCount_;
  // The list's RefPtr retains the listener, which therefore outlives the autorelease pool's
  // release.
  listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (!listener) return;
  if (listener->registered_) {
    log("engine: a listener can only be added once");
    return;
  }
  if (priority == 0) {
    // In collect() priority 0 marks a scene-graph listener and makes the sort compare draw orders,
    // which a listener without a node never receives.
    log("engine: fixed priority 0 is the scene graph's; using 1");
    priority = 1;
  }
  listener->node_ = nullptr;
  listener->fixedPriority_ = priority;
  listener->registered_ = true;
  listener->added_ = ++added_;
  listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener || !listener->registered_) return;
  // Cleared before the erase, since snapshots and claimedBy may still hold this listener, and the
  // flag is what makes them pass over it.
  listener->registered_ = false;
  if (listener->node_) --listener->node_->listenerCount_;
  listener->node_ = nullptr;
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.get() == listener; });
  // May drop the last reference, so the listener is not touched after this.
  if (it != listeners_.end()) listeners_.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  if (node->listenerCount_ > 0) {
    // Gathered first because removeEventListener() erases from listeners_, which would invalidate
    // the loop above it.
    std::vector<RefPtr<EventListener>> doomed;
    for (auto& l : listeners_)
      if (l->node_ == node) doomed.push_back(l);
    for (auto& l : doomed) removeEventListener(l.get());
  }
  if (recursive)
    for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<RefPtr<EventListener>> all;
  all.swap(listeners_);
  for (auto& l : all) {
    l->registered_ = false;
    if (l->node_) --l->node_->listenerCount_;
    l->node_ = nullptr;
  }
  // Touches in progress are dropped without a cancel call; their later moves and ends find no
  // entry and do nothing.
  touches_.clear();
}

std::size_t EventDispatcher::listenerCount() const { return listeners_.size(); }

// `touch` decides whether hidden subtrees are left unnumbered, which silences their listeners.
// Without a usable scene only fixed-priority listeners are collected.
void EventDispatcher::collect(int kind, bool touch, std::vector<RefPtr<EventListener>>& out) {
  out.clear();
  Scene* scene = Stage::get().getRunningScene();
  const bool sceneUsable = scene && !scene->isTransition();
  if (sceneUsable) {
    long counter = 0;
    numberNodes(scene, touch, counter);
  }
  for (auto& l : listeners_) {
    if (static_cast<int>(l->kind_) != kind || !l->enabled_) continue;
    if (l->node_) {
      const long order = l->node_->drawOrder_;
      if (!sceneUsable || order < 0 || !l->node_->isRunning()) continue;
      l->order_ = order;
    }
    out.push_back(l);
  }
  // Fixed priorities below 0, the scene graph top-most first, then fixed priorities above 0;
  // ties in the order of adding.
  std::stable_sort(out.begin(), out.end(), [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
    // Priorities -5, 0 (draw order 7), 0 (draw order 3) and 2 are delivered in just that sequence.
    const int pa = a->fixedPriority_, pb = b->fixedPriority_;
    if (pa != pb) return pa < pb;
    if (pa == 0 && a->order_ != b->order_) return a->order_ > b->order_;
    return a->added_ < b->added_;
  });
  if (sceneUsable) clearNumbers(scene);
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) { dispatchTouchBeganAt(id, location, nullptr); }

bool EventDispatcher::dispatchTouchBeganAt(int id, const Vec2& location, const Node* target) {
  // The id is still down, so its earlier claimers get their cancel before the new touch replaces
  // the entry.
  if (touches_.count(id)) dispatchTouchCancelled(id, touches_[id].touch->getLocation());
  ActiveTouch active;
  active.touch = Touch::create(id, location);
  std::vector<RefPtr<EventListener>> order;
  collect(static_cast<int>(EventListener::Kind::TouchOneByOne), true, order);
  EventTouch event(EventTouch::Phase::Began, active.touch.get());
  // Whether a listener is the target's own: on the target or on one of its ancestors.
  const auto ownsTarget = [target](const EventListener* listener) {
    for (const Node* n = target; n; n = n->getParent())
      if (n == listener->getAssociatedNode()) return true;
    return false;
  };
  bool reached = false;
  for (auto& l : order) {
    if (!l->registered_ || !l->enabled_) continue;
    auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
    if (!listener->onTouchBegan) continue;
    // Keeps the node alive through the call, as the handler may remove it from the scene.
    RefPtr<Node> keep(listener->node_);
    event.setCurrentTarget(listener->node_);
    auto began = listener->onTouchBegan;  // the handler may replace itself
    const bool claimed = began(active.touch.get(), &event);
    // A listener that removed itself in its handler gets no claim, even if it answered true.
    if (!claimed || !listener->registered_) {
      if (event.isStopped()) break;
      continue;
    }
    active.claimedBy.emplace_back(listener);
    if (target && ownsTarget(listener)) reached = true;
    // Swallowing counts only with a claim; until one swallows, several listeners can claim the
    // same touch.
    if (listener->isSwallowTouches() || event.isStopped()) break;
  }
  if (target && !reached) {
    // Something else lies over the target (a window's overlay, another button): the touch that
    // would have gone there is taken back.
    if (!active.claimedBy.empty()) {
      // Stored only so that finishTouch() can find the claimers and cancel them.
      touches_[id] = std::move(active);
      dispatchTouchCancelled(id, location);
    }
    return false;
  }
  const bool claimed = !active.claimedBy.empty();
  // An unclaimed touch leaves no entry, so its later moves and end are ignored.
  if (claimed) touches_[id] = std::move(active);
  return claimed;
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  RefPtr<Touch> touch = it->second.touch;
  touch->moveTo(location);
  const auto claimed = it->second.claimedBy;  // handlers may end the touch or add listeners
  EventTouch event(EventTouch::Phase::Moved, touch.get());
  for (auto& listener : claimed) {
    if (!listener->isRegistered() || !listener->onTouchMoved) continue;
    RefPtr<Node> keep(listener->getAssociatedNode());
    event.setCurrentTarget(listener->getAssociatedNode());
    listener->onTouchMoved(touch.get(), &event);
    if (event.isStopped()) break;
  }
}

void EventDispatcher::finishTouch(int id, const Vec2& location, bool cancelled) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  ActiveTouch active = std::move(it->second);
  // Erased before any handler runs, so a handler that cancels all touches cannot finish this one
  // twice, and one that begins a touch with the same id keeps its new entry.
  touches_.erase(it);
  active.touch->moveTo(location);
  EventTouch event(cancelled ? EventTouch::Phase::Cancelled : EventTouch::Phase::Ended, active.touch.get());
  for (auto& listener : active.claimedBy) {
    if (!listener->isRegistered()) continue;
    auto& handler = cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
    if (!handler) continue;
    RefPtr<Node> keep(listener->getAssociatedNode());
    event.setCurrentTarget(listener->getAssociatedNode());
    // Copy: the handler may replace itself.
    auto call = handler;
    call(active.touch.get(), &event);
    if (event.isStopped()) break;
  }
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) { finishTouch(id, location, false); }
void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) { finishTouch(id, location, true); }

void EventDispatcher::cancelAllTouches() {
  // Copied because finishTouch() erases from touches_. An id already finished by an earlier
  // handler is simply not found.
  std::vector<std::pair<int, Vec2>> ids;
  for (auto& [id, active] : touches_) ids.emplace_back(id, active.touch->getLocation());
  for (auto& [id, where] : ids) finishTouch(id, where, true);
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
  std::vector<RefPtr<EventListener>> order;
  collect(static_cast<int>(EventListener::Kind::Keyboard), false, order);
  EventKeyboard event(key, true);
  for (auto& l : order) {
    auto* listener = static_cast<EventListenerKeyboard*>(l.get());
    if (!listener->isRegistered() || !listener->isEnabled() || !listener->onKeyPressed) continue;
    RefPtr<Node> keep(listener->getAssociatedNode());
    event.setCurrentTarget(listener->getAssociatedNode());
    auto call = listener->onKeyPressed;
    call(key, &event);
    if (event.isStopped()) break;
  }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
  std::vector<RefPtr<EventListener>> order;
  // Collected afresh rather than remembered from the press, so a listener can hear a release whose
  // press it never got.
  collect(static_cast<int>(EventListener::Kind::Keyboard), false, order);
  EventKeyboard event(key, false);
  for (auto& l : order) {
    auto* listener = static_cast<EventListenerKeyboard*>(l.get());
    if (!listener->isRegistered() || !listener->isEnabled() || !listener->onKeyReleased) continue;
    RefPtr<Node> keep(listener->getAssociatedNode());
    event.setCurrentTarget(listener->getAssociatedNode());
    auto call = listener->onKeyReleased;
    call(key, &event);
    if (event.isStopped()) break;
  }
}

void EventDispatcher::dispatchScroll(const Vec2& location, float notches) {
  std::vector<RefPtr<EventListener>> order;
  collect(static_cast<int>(EventListener::Kind::Wheel), true, order);
  for (auto& l : order) {
    auto* listener = static_cast<EventListenerWheel*>(l.get());
    if (!listener->isRegistered() || !listener->isEnabled() || !listener->onScroll) continue;
    RefPtr<Node> keep(listener->getAssociatedNode());
    auto call = listener->onScroll;
    // No event object here: a handler answering true takes the turn and ends the delivery.
    if (call(location, notches)) break;
  }
}

}  // namespace engine
