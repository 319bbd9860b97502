// Holding back the taps of a player who is still tapping when the game opens a window over the
// screen (a tutorial step, the login bonus, the report of a time away, a story): for its first
// HOLD_BACK_SECONDS the window and its buttons take no touch, so a finger still drumming on the
// telephone cannot close an instruction unread. A touch that began before the window opened
// stays with what it began on. The window's buttons look as usual meanwhile. Windows the player
// opens with a deliberate press (settings, a loan) are not held back.
//
//   ModalLayer* overlay = WindowFrame::openWindow(...);
//   TouchGuard::holdBack(overlay);
#pragma once

namespace engine {
class Node;
}  // namespace engine

class TouchGuard {
 public:
  static constexpr float HOLD_BACK_SECONDS = 0.4f;
  // A child of `window` above everything in it, named "TouchGuard", that claims and swallows
  // every touch until it removes itself HOLD_BACK_SECONDS of frames later.
  static void holdBack(engine::Node* window);
};
