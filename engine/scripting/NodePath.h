// Finds nodes by a path from a root, for scripted play and screen tests. Parts are joined by "/":
//   106          a child with tag 106 (a part of digits is always a tag)
//   TapBtn       a child with that name
//   *            exactly one level: a child of any tag or name
//   **           any number of levels (none included): "**/TapBtn" is a TapBtn anywhere below;
//                a path ending in "**" names every node below
//   frame=NAME   a sprite, menu item (its normal picture) or button made from that atlas frame or
//                image file ("frame=ok_btn.png", "frame=main_bg/top_bg.png"), missing pictures
//                included; the pictures inside a menu item or button are not named apart from it
//   text=TEXT    a label (or digit label) showing exactly that text ("text=3/24 (12%)")
// A frame= or text= part is the last: it takes the rest of the path, slashes included. A
// backslash takes the next character as it is. The children of a scroll view are those of its
// inner container, as getChildByTag sees them.
//
// A path may name several nodes. They are ordered as drawn from the top (the last drawn first),
// and the one a finger would touch is the first that is shown: the node and its ancestors
// visible, and its box on the screen and inside every clipping scroll view (OnScreen::isShown).
#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

class NodePath {
 public:
  // The parts of a path, escapes undone; nothing (and the reason) when it is malformed: an empty
  // part, an empty frame= or text=, or a tag too large.
  static std::optional<std::vector<std::string>> split(std::string_view path, std::string* error = nullptr);

  // Every node the path names below `root`, the top-most drawn first.
  static std::vector<Node*> resolveAll(Node* root, std::string_view path);
  // The first shown node the path names; when none is shown, the top-most one; null when none.
  static Node* resolve(Node* root, std::string_view path);
  // The first shown node the path names, or null.
  static Node* resolveShown(Node* root, std::string_view path);

  // The frame or image file a sprite, a sprite menu item or a button is made from; empty for
  // other nodes.
  static std::string pictureName(const Node* node);
  // The text a label or digit label shows; nothing for other nodes.
  static std::optional<std::string> text(const Node* node);
  // The children a path steps into: a scroll view's are its container's.
  static const std::vector<Node*>& pathChildren(const Node* node);
};

}  // namespace engine
