// Keys that press a node as a finger would: while one of its keys is held, a touch is down at
// the centre of the node, and letting the key go lifts it. The touch goes through the same
// dispatch as any other, aimed at the node (EventDispatcher::dispatchTouchBeganAt), so a key does
// only what a tap on that node would do at that moment: nothing when a window's overlay or
// another button lies over it, nothing on a disabled button. Of the nodes that take the same key,
// the top-most drawn that is shown (OnScreen::isShown) gets it; a hidden node, or one off the
// screen, lets the key pass to the next.
//
//   engine::KeyTap::add(tapButton, {engine::KeyCode::SPACE, engine::KeyCode::ENTER});
//   engine::KeyTap::add(okButton, {engine::KeyCode::ENTER});   // a window above takes Enter first
//
// The listener follows the node (EventDispatcher::addEventListenerWithSceneGraphPriority) and goes
// when the node is cleaned up.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/KeyCode.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Node;

class KeyTap : public EventListenerKeyboard {
 public:
  // The finger a key's touch is: none of a mouse's or a screen's.
  static constexpr int kFinger = 1000;

  // Lets each of `keys` press `node`; returns the listener (added to the node's dispatcher).
  static KeyTap* add(Node* node, std::initializer_list<KeyCode> keys);

  KeyTap() = default;

 private:
  void keyDown(KeyCode key, Event* event);
  void keyUp(KeyCode key, Event* event);

  std::vector<KeyCode> keys_;
  KeyCode held_ = KeyCode::NONE;  // the key whose touch is down
  Vec2 at_;
};

}  // namespace engine
