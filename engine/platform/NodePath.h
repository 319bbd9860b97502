// Finds a node by a path of tags and names from a root, such as "106/107/TapBtn": each part is a
// tag when it is all digits, otherwise a name. Used by scripted input to touch a node where it
// is drawn.
#pragma once

#include "engine/base/Geometry.h"

#include <string_view>

namespace engine {

class Node;

class NodePath {
 public:
  // The node the path names below `root`, or null when any part names nothing.
  static Node* resolve(Node* root, std::string_view path);
  // The centre of the node's bounding box, in world (design) points.
  static Vec2 worldCenter(const Node* node);
};

}  // namespace engine
