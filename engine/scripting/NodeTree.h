// The node tree of a scene as JSON, for scripted runs (the script command "nodes FILE") and for
// looking at a screen without a picture. One object a node, children in drawing order:
//   {"class": "MenuItemSprite", "tag": 107, "name": "TapBtn", "z": 0, "visible": true,
//    "box": [270.5, 310, 99, 99], "enabled": true, "frame": "tap_btn.png", "children": [...]}
// "class" is the node's C++ class (engine classes without their namespace); "visible" says whether
// a player sees it, as tap-node and expect decide (OnScreen::isShown); "box" is its world bounding
// box in design points, [x, y, width, height] from the bottom-left. Only where they apply:
// "enabled" (menu items, buttons), "pressed": true (a menu item or button under a finger that
// went down on it), "fillsScreen": true (a colour layer over the whole canvas, as under a
// window), "text" (labels, digit labels), "frame" (the atlas frame or
// image file of a sprite, of a menu item's normal picture, of a button), "missing": true (a
// placeholder for a picture that could not be found), "children" (when it has any; a scroll
// view's are those of its container).
#pragma once

#include <string>

namespace engine {

class Node;

class NodeTree {
 public:
  static std::string toJson(const Node* root);
};

}  // namespace engine
