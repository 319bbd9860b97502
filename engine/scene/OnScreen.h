// Where a node is on the screen, and whether a player sees it: the node and its ancestors
// visible, and its box on the canvas and inside every clipping ancestor (a scroll view). What a
// key's tap, scripted play and screen tests aim at.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Node;

class OnScreen {
 public:
  // Whether a player sees the node (as above). Opacity does not count.
  static bool isShown(const Node* node);
  // The node's content rectangle in world (design) points, as axis-aligned bounds.
  static Rect worldBoundingBox(const Node* node);
  // The centre of the node's bounding box, in world (design) points.
  static Vec2 worldCenter(const Node* node);
};

}  // namespace engine
