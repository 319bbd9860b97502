// The textures each screen shows from its first frame, so that none waits for a picture to be
// decoded: the loading screen's are made behind the splash, the office's behind the loading bar
// (and the opening), the shop's and the records' while the footer's button is pressed, and
// what a screen no longer shows is given back once the next one is up. Any other picture (a
// window's, an event's) is decoded when first shown, and never missing.
//
//   ScreenTextures::prepare(ScreenTextures::shop(), [] { director->replaceScene(...); });
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

class ScreenTextures {
 public:
  // Frame lists (".plist") and pictures, by screen.
  static std::vector<std::string> loading();
  // The office at the player's tap level: its background, the player's office, the debtors' rows
  // and figures, the buttons.
  static std::vector<std::string> office();
  static std::vector<std::string> shop();
  static std::vector<std::string> records();
  // The opening of a first start: its background and its scrolling text.
  static std::vector<std::string> opening();
  // A story's: its background and the two atlases of its figures and lines.
  static std::vector<std::string> story();
  // Makes `names` resident, then runs `then` (on a later step, or at once where everything is
  // resident already or the run is on a manual clock).
  static void prepare(const std::vector<std::string>& names, std::function<void()> then);
  // Once `screen` is up (the frame after it was entered), the textures nothing shows any more go.
  static void giveBackWhenUp(engine::Node* screen);
};
