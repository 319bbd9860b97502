// The window that asks whether to end the game, opened by the back key on the office, the shop
// and the record screen (tag 204). Yes saves and ends the application, No closes the window; a
// second back key while it is open saves and ends as well. While it is open the host shows its
// banner ad in it, over the middle of the window; under the banner the boss bids the player
// goodbye, so that the window is not empty where no banner is shown (desktop, headless).
//
//   void MainScreen::showCloseAdWindow() { ExitWindow::show(this); }
//   ...
//   ExitWindow::listenForBackKey(this, [this] { showCloseAdWindow(); });   // in the screen's frame
#pragma once

#include "scenes/common/ModalLayer.h"

#include <functional>

class ExitWindow : public ModalLayer {
 public:
  static constexpr int TAG = 204;

  static ExitWindow* create();
  bool init() override;
  // Opens a new window on `screen` at tag 204.
  static void show(engine::Node* screen);

  // The back key of a screen: with the window open on `screen`, save and end; otherwise `open`
  // (the screen's showCloseAdWindow). Other keys are ignored.
  static void onBackKey(engine::Node* screen, const std::function<void()>& open);
  // Adds to `screen` a key listener that hands key releases to onBackKey.
  static void listenForBackKey(engine::Node* screen, std::function<void()> open);
  // Hides the banner, saves and ends the application.
  static void endGame();

 private:
  // The boss's face over a line of goodbye, centred on (x, middle).
  static void showFarewell(engine::Node* content, float x, float middle);
};
