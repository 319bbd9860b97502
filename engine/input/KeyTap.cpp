// A key's touch at a node's centre, through the event dispatcher.
#include "engine/input/KeyTap.h"

#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/OnScreen.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

KeyTap* KeyTap::add(Node* node, std::initializer_list<KeyCode> keys) {
  auto* tap = makeRef<KeyTap>();
  tap->keys_.assign(keys.begin(), keys.end());
  tap->onKeyPressed = [tap](KeyCode key, Event* event) { tap->keyDown(key, event); };
  tap->onKeyReleased = [tap](KeyCode key, Event* event) { tap->keyUp(key, event); };
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tap, node);
  return tap;
}

void KeyTap::keyDown(KeyCode key, Event* event) {
  if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) return;
  Node* node = getAssociatedNode();
  if (held_ != KeyCode::NONE || !node || !OnScreen::isShown(node)) return;
  // Taken: the nodes drawn below with the same key hear nothing of it.
  event->stopPropagation();
  at_ = OnScreen::worldCenter(node);
  if (node->getEventDispatcher()->dispatchTouchBeganAt(kFinger, at_, node)) held_ = key;
}

void KeyTap::keyUp(KeyCode key, Event* event) {
  if (key != held_) return;
  event->stopPropagation();
  held_ = KeyCode::NONE;
  if (Node* node = getAssociatedNode()) node->getEventDispatcher()->dispatchTouchEnded(kFinger, at_);
}

}  // namespace engine
