// The node tree as JSON.
#include "engine/scripting/NodeTree.h"

#include "engine/base/JsonText.h"
#include "engine/scene/OnScreen.h"
#include "engine/scripting/NodePath.h"
#include "engine/scene/Button.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {

// Design points to a hundredth, without trailing zeros.
std::string number(float value) {
  char text[32];
  // 270.5 prints as "270.50" and ends as "270.5"; 310 prints as "310.00", loses its zeros up to
  // the point, then the point. The point stops the stripping, so the zero of 310 itself stays.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.001 rounds to "-0.00" and would otherwise be written as "-0".
  return s == "-0" ? "0" : s;
}

// typeid on the dereferenced pointer gives the object's actual class, not Node, so `node` must not
// be null. If demangling fails, the raw type name is used.
std::string className(const Node* node) {
  const char* mangled = typeid(*node).name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, which is why the pointer is released with std::free
  // and not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const std::string ours = "engine::";
  if (name.compare(0, ours.size(), ours) == 0) name.erase(0, ours.size());
  return name;
}

// Follows the same route as NodePath::pictureName, so "missing" speaks of the same picture that
// "frame" names.
bool isPlaceholder(const Node* node) {
  if (auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->isPlaceholder();
  if (auto* item = dynamic_cast<const MenuItemSprite*>(node)) return isPlaceholder(item->getNormalImage());
  if (auto* button = dynamic_cast<const Button*>(node)) return isPlaceholder(button->getNormalImage());
  return false;
}

// Appends one object and then its subtree to `out`, depth first. The separators belong to the
// parent's loop, so the object ends without a comma or newline. Optional keys carry their own
// leading comma, which works because "class" to "box" are always written before them.
void write(const Node* node, int depth, std::string& out) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  const Rect box = OnScreen::worldBoundingBox(node);
  out += indent + "{\"class\": " + jsonQuoted(className(node)) + ", \"tag\": " + std::to_string(node->getTag()) +
         ", \"name\": " + jsonQuoted(node->getName()) + ", \"z\": " + std::to_string(node->getLocalZOrder()) +
         ", \"visible\": " + (OnScreen::isShown(node) ? "true" : "false") + ", \"box\": [" + number(box.origin.x) +
         ", " + number(box.origin.y) + ", " + number(box.size.width) + ", " + number(box.size.height) + "]";
  if (auto* item = dynamic_cast<const MenuItem*>(node)) {
    out += std::string(", \"enabled\": ") + (item->isEnabled() ? "true" : "false");
    // "pressed" is left out when false, whereas "enabled" is written either way for items and
    // buttons.
    if (item->isSelected()) out += ", \"pressed\": true";
  }
  if (auto* button = dynamic_cast<const Button*>(node)) {
    out += std::string(", \"enabled\": ") + (button->isEnabled() ? "true" : "false");
    if (button->isHighlighted()) out += ", \"pressed\": true";
  }
  if (auto* layer = dynamic_cast<const ColorLayer*>(node); layer && layer->fillsScreen()) out += ", \"fillsScreen\": true";
  if (const auto text = NodePath::text(node)) out += ", \"text\": " + jsonQuoted(*text);
  const std::string picture = NodePath::pictureName(node);
  // An empty picture name means the node has no picture of its own, so the key is left out.
  if (!picture.empty()) out += ", \"frame\": " + jsonQuoted(picture);
  if (isPlaceholder(node)) out += ", \"missing\": true";
  // Taking the path's view of the children leaves a scroll view's inner container out of the
  // output, so the nesting seen here can be copied straight into a path for tap-node or expect.
  const auto& children = NodePath::pathChildren(node);
  if (!children.empty()) {
    out += ", \"children\": [\n";
    for (std::size_t i = 0; i < children.size(); ++i) {
      write(children[i], depth + 1, out);
      // JSON allows no comma after the last element, so that one gets only the newline.
      out += i + 1 < children.size() ? ",\n" : "\n";
    }
    out += indent + "]";
  }
  out += "}";
}

}  // namespace

// Without a scene the output is the JSON value null, so the file can still be parsed.
std::string NodeTree::toJson(const Node* root) {
  std::string out;
  if (root) write(root, 0, out);
  else out = "null";
  return out + "\n";
}

}  // namespace engine
