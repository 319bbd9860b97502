// The door-breaking event: a full-screen door slides in, a debtor pleads from behind it for two
// seconds, and the player has 30 seconds to tap the screen 30 times (DataManager's rule of the
// door: SHUTTER_TIME_LIMIT, SHUTTER_TAP_GOAL). The layer counts the taps and the time, shows what
// is left on a counter panel, plays the door music, and at the 30th tap (success, the
// shutter-clear flag set and the success counted) or after 30 seconds (failure) slides everything
// away, restores the normal music and clears the shutter flag. The main scene pays and shows the
// outcome once it sees the flag cleared.
//
//   DataManager::getInstance()->setShutterFlg(true);   // the main scene's start sequence
//   scene->addChild(ShutterLayer::create(), 183, 183);
//   ...                                                // frames, taps
//   if (!DataManager::getInstance()->getShutterFlg())  // the event has ended and is leaving
//     ... DataManager::getInstance()->getShutterClear() tells the outcome
//
// Once the event has ended (either way) it ignores further taps and stops its clock, so a
// second end can never be counted during the 0.1 s the door takes to leave. With no debtor
// unlocked, the first debtor pleads.
#pragma once

#include "engine/base/Geometry.h"
#include "scenes/common/ScreenLayer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine
class ModalLayer;

class ShutterLayer : public ScreenLayer {
 public:
  // What the debtor behind the door says while the player breaks it open, by debtor index.
  static const char* const COMMENT[10];
  static ShutterLayer* create();
  bool init() override;
  // The time limit.
  void update(float dt) override;

  // The door slides in from above, then the debtor pleads.
  void showBg();
  // The header picture and the debtor's portrait, bubble and plea.
  void showDoor();
  // Builds the counter panel on the first call; later calls show the taps left.
  void showLabel();
  // Shows the seconds left.
  void updateTime();
  // The burst under the finger on the 1st, 4th, 7th ... tap; `position` in world points.
  void showEffect(const engine::Vec2& position);
  // Slides the event away; then the normal music, the tap count reset, the shutter flag cleared
  // and the layer removed.
  void shutterEnd();

  bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);

  // The debtor who pleads: a uniformly shuffled pick among the unlocked debtors (the first
  // debtor when none is unlocked).
  static int pickDebtor();

  int getDoorTapCount() const { return doorTapCount; }
  double getDoorElapsed() const { return doorElapsed; }
  bool isEnded() const { return ended; }

 private:
  engine::Vec2 visibleCentre() const;

  ModalLayer* overlayLayer = nullptr;  // a child of this layer, tag 193
  // Seconds since the event began. A double, so that 1800 frames of 1/60 s make 30 s and not a
  // hair less (a float sum of the frame times ends the event one frame late).
  double doorElapsed = 0;
  int doorTapCount = 0;
  bool panelBuilt = false;
  bool ended = false;
};
