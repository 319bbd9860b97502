// The door-breaking event. For now it carries the debtors' pleas, by debtor index; the event
// itself is built with the door event.
#pragma once

class ShutterLayer {
 public:
  // What the debtor behind the door says while the player breaks it open.
  static const char* const COMMENT[10];
};
