// What every screen of the game is framed with: its layer in a scene of its own (named after
// the screen, so scripts can find it; once it is up, the textures of the screen before that it
// does not show are given back), a picture whose top centre is at the top centre of the
// visible area (the screens' backgrounds), and the header bar the three main screens carry, with
// the save every 30 seconds of play that comes with it. (Their footer, which switches between
// them, is UILayer::addTo; MainScreen puts the two on.)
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
  // A strip's texture is taken only where the shape shows margins, or when it is first drawn,
  // and let go of when the screen turns to a shape that shows none (the cache gives it back with
  // the next screen's unused textures).
  static void addBleed(engine::Node* picture, const std::string& name, bool above = true, bool below = true);
  // The copies a margin picture holds, across and down; the middle one is its picture's.
  static constexpr int kMarginColumns = 5, kMarginRows = 3;
  // Whether the canvas reaches beyond the design's area, so that margins can be seen.
  static bool showsMargins();
  // Copies of the sprite's own picture at its left and right, behind it and moving with it, as far
  // as the widest screens reach, the neighbours flipped so that each meets the next at a seamless
  // edge: a row of a list whose wall and floor go on into the margins (the list then clips only at
  // its ends). No new picture is loaded. Named "Bleed", like addBleed's strips.
  static void addMirroredSides(engine::Sprite* picture);
  // The sprite's outermost texture columns drawn on at its left and right, and when asked its top
  // row upwards and its bottom row downwards (corners included), as far as the widest and tallest
  // screens reach, behind it and moving with it: a bar, a shade or a veil that goes on as its own
  // plain edge, at the picture's full resolution and with no new picture. Named "Bleed".
  static void addPlainEdges(engine::Sprite* picture, bool above = false, bool below = false);
  // Seconds of play between two saves on the screens with the header.
  static constexpr float AUTOSAVE_SECONDS = 30;
  // A new header bar at tag 184; while it runs, the game is saved every AUTOSAVE_SECONDS.
  static HeaderLayer* addHeader(engine::Node* screen);
};
