// A listener for key presses and releases (the back key arrives as KeyCode::BACK).
#pragma once

#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"

#include <functional>

namespace engine {

class Event;

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

  EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
  bool init() { return true; }
};

}  // namespace engine
