// What every screen of the game is framed with: its layer in a scene of its own (named after
// the screen, so scripts can find it), a picture whose top centre is at the top centre of the
// visible area (the screens' backgrounds), and the header bar the three main screens carry, with
// the save every 30 seconds of play that comes with it. (Their footer, which switches between
// them, is the office's UILayer::addTo.)
//
//   engine::Scene* ShopScene::createScene() { return ScreenFrame::wrap(create(), "ShopScene"); }
//   ScreenFrame::addTopPicture(this, "main_bg/shop_bg.jpg", 114);
//   headerLayer = ScreenFrame::addHeader(this);
#pragma once

#include <string>

class HeaderLayer;

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

class ScreenFrame {
 public:
  // A new scene holding `layer` under `name`.
  static engine::Scene* wrap(engine::Node* layer, const std::string& name);
  // The plain image file, anchored at its top centre at the top centre of the visible area,
  // with its margins (addBleed; below it too unless the screen has more under it).
  static engine::Sprite* addTopPicture(engine::Node* screen, const std::string& file, int tag, bool bleedBelow = true);
  // What lies around a picture on a screen of another shape than the design's: the baked margin
  // picture "bleed/" + `name` (the picture's file or frame name), cut into strips at its sides
  // and, when asked, above and below it (a bar at the top of the screen goes on upwards, not
  // over the screen under it). The strips are children of `picture` behind it, so they move,
  // scale and fade with it; named "Bleed", and on the design's shape never drawn (off screen).
  static void addBleed(engine::Node* picture, const std::string& name, bool above = true, bool below = true);
  // Seconds of play between two saves on the screens with the header.
  static constexpr float AUTOSAVE_SECONDS = 30;
  // A new header bar at tag 184; while it runs, the game is saved every AUTOSAVE_SECONDS.
  static HeaderLayer* addHeader(engine::Node* screen);
};
