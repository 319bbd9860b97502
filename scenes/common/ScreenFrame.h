// What every screen of the game is framed with: its layer in a scene of its own (named after
// the screen, so scripts can find it; once it is up, the textures of the screen before that it
// does not show are given back), a picture whose top centre is at the top centre of the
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
  // The plain image file, anchored at its top centre at the top centre of the visible area.
  static engine::Sprite* addTopPicture(engine::Node* screen, const std::string& file, int tag);
  // Seconds of play between two saves on the screens with the header.
  static constexpr float AUTOSAVE_SECONDS = 30;
  // A new header bar at tag 184; while it runs, the game is saved every AUTOSAVE_SECONDS.
  static HeaderLayer* addHeader(engine::Node* screen);
};
