// Resolution of node paths for scripted input and screen tests.
#include "engine/scripting/NodePath.h"

#include "engine/scene/Button.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/OnScreen.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace engine {

namespace {

constexpr std::string_view kFrame = "frame=";
constexpr std::string_view kText = "text=";

bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// A sign is not a digit, so "-1" is compared with node names and not with tags. An empty string is
// not a number either.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pictures of a menu item or button: the item stands for them.
bool isItemPicture(const Node* node) {
  // Only a direct parent counts. A node without a parent passes a null pointer to the casts, which
  // then give null, so it is not an item picture.
  const Node* parent = node->getParent();
  return dynamic_cast<const Sprite*>(node) &&
         (dynamic_cast<const MenuItemSprite*>(parent) || dynamic_cast<const Button*>(parent));
}

// The tests run from the most special form to the plain name, so a node named "106" cannot be
// reached by that name. "**" does not get here: match handles it, as it spans levels.
bool matches(const Node* node, const std::string& part) {
  if (part == "*") return true;
  // split has already refused tags beyond the range of int, so strtol cannot overflow here.
  if (allDigits(part)) return node->getTag() == std::strtol(part.c_str(), nullptr, 10);
  // Skipping item pictures keeps "frame=ok_btn.png" from naming both a button and the sprite
  // inside it. Such a sprite can still be reached by name, tag or "*".
  if (startsWith(part, kFrame)) return !isItemPicture(node) && NodePath::pictureName(node) == part.substr(kFrame.size());
  if (startsWith(part, kText)) {
    const auto shown = NodePath::text(node);
    return shown && *shown == part.substr(kText.size());
  }
  return node->getName() == part;
}

// Leaves out `node` itself. The set matters because a path with several "**" can reach one node by
// different ways, and it should be listed once.
void collectBelow(const Node* node, std::set<Node*>& out) {
  for (Node* child : NodePath::pathChildren(node)) {
    out.insert(child);
    collectBelow(child, out);
  }
}

// Every node that parts[i..] name below `node`.
void match(const Node* node, const std::vector<std::string>& parts, std::size_t i, std::set<Node*>& out) {
  const std::string& part = parts[i];
  const bool last = i + 1 == parts.size();
  if (part == "**") {
    if (last) {
      collectBelow(node, out);
      return;
    }
    // None or more levels: the next part is tried here and at every node below.
    std::set<Node*> below;
    collectBelow(node, below);
    match(node, parts, i + 1, out);
    for (Node* n : below) match(n, parts, i + 1, out);
    return;
  }
  for (Node* child : NodePath::pathChildren(node)) {
    if (!matches(child, part)) continue;
    if (last) {
      out.insert(child);
    } else {
      match(child, parts, i + 1, out);
    }
  }
}

// Drawing order of every node under `node`, as Node::visit draws them.
void numberInDrawingOrder(const Node* node, long& counter, std::map<const Node*, long>& order) {
  // Uses getChildren and not pathChildren, so a scroll view's own children are numbered as they
  // are drawn.
  const auto& children = node->getChildren();
  std::size_t i = 0;
  // Children with a negative z are drawn before their parent: with children at z -1 and 0 the
  // numbers are 0 for the first child, 1 for the parent, 2 for the second. The loop stops at the
  // first z that is not negative, so it relies on the children being in z order.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawingOrder(children[i], counter, order);
  order[node] = counter++;
  for (; i < children.size(); ++i) numberInDrawingOrder(children[i], counter, order);
}


}  // namespace

// Works in two passes: the first cuts the path at unescaped slashes and remembers which characters
// were escaped, the second trims the parts and checks them. An empty path still has one part, an
// empty one, and so fails.
std::optional<std::vector<std::string>> NodePath::split(std::string_view path, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::vector<std::string>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Each part as characters, with whether each was escaped: escaped spaces survive the trim.
  struct Char {
    char c;
    bool literal;
  };
  std::vector<std::vector<Char>> raw(1);
  bool toTheEnd = false;  // a frame= or text= part: file names and texts may hold slashes
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The prefix is looked for only where a part starts, leading blanks aside. In
    // "Panel/frame=main_bg/top_bg.png" the flag is set after the first slash, so the second one
    // stays in the file name.
    if (raw.back().empty() || std::all_of(raw.back().begin(), raw.back().end(), [](const Char& ch) {
          return !ch.literal && (ch.c == ' ' || ch.c == '\t');
        })) {
      const std::string_view ahead = path.substr(i);
      toTheEnd = toTheEnd || ahead.substr(0, kFrame.size()) == kFrame || ahead.substr(0, kText.size()) == kText;
    }
    // A backslash that ends the path has nothing to escape and is kept as an ordinary character.
    // "a\/b" is the single part "a/b".
    if (path[i] == '\\' && i + 1 < path.size()) {
      raw.back().push_back({path[++i], true});
    } else if (path[i] == '/' && !toTheEnd) {
      raw.emplace_back();
    } else {
      raw.back().push_back({path[i], false});
    }
  }
  auto blank = [](const Char& ch) { return !ch.literal && (ch.c == ' ' || ch.c == '\t'); };
  std::vector<std::string> parts;
  for (const auto& chars : raw) {
    auto first = std::find_if_not(chars.begin(), chars.end(), blank);
    // The backward search stops at `first`, so a part of blanks alone gives an empty range instead
    // of running past its start.
    auto last = std::find_if_not(chars.rbegin(), std::make_reverse_iterator(first), blank).base();
    std::string part;
    for (auto it = first; it < last; ++it) part += it->c;
    if (part.empty()) return fail("an empty part");
    if (part == kFrame || part == kText) return fail("\"" + part + "\" names nothing");
    if (allDigits(part)) {
      // errno catches numbers too long even for long long; the comparison catches the rest that do
      // not fit the int range of tags.
      errno = 0;
      const long long tag = std::strtoll(part.c_str(), nullptr, 10);
      if (errno != 0 || tag > std::numeric_limits<int>::max()) return fail("tag " + part + " is too large");
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

// The root itself is not a candidate, as matching starts at its children. A null root or a
// malformed path gives an empty list, the same as a path that names nothing; call split to tell a
// malformed path apart.
std::vector<Node*> NodePath::resolveAll(Node* root, std::string_view path) {
  if (!root) return {};
  const auto parts = split(path);
  if (!parts) return {};
  std::set<Node*> found;
  match(root, *parts, 0, found);
  std::map<const Node*, long> order;
  long counter = 0;
  numberInDrawingOrder(root, counter, order);
  std::vector<Node*> out(found.begin(), found.end());
  // The set is ordered by address, which can change from run to run; sorting by drawing number
  // makes the result repeatable, with the highest number, drawn last, in front.
  std::sort(out.begin(), out.end(), [&](const Node* a, const Node* b) { return order[a] > order[b]; });
  return out;
}

// May return a hidden node, so a result that is not null does not mean a player can touch it;
// resolveShown is the one for that.
Node* NodePath::resolve(Node* root, std::string_view path) {
  const auto all = resolveAll(root, path);
  for (Node* n : all)
    if (OnScreen::isShown(n)) return n;
  return all.empty() ? nullptr : all.front();
}

Node* NodePath::resolveShown(Node* root, std::string_view path) {
  for (Node* n : resolveAll(root, path))
    if (OnScreen::isShown(n)) return n;
  return nullptr;
}

// An item or button answers with its normal image's name by calling this again on that image. A
// null node fails the casts and gives an empty name.
std::string NodePath::pictureName(const Node* node) {
  if (auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->getPictureName();
  if (auto* item = dynamic_cast<const MenuItemSprite*>(node)) return pictureName(item->getNormalImage());
  if (auto* button = dynamic_cast<const Button*>(node)) return pictureName(button->getNormalImage());
  return {};
}

// No value differs from an empty string: a label that shows "" still has a text, while a node that
// is no label has none.
std::optional<std::string> NodePath::text(const Node* node) {
  if (auto* label = dynamic_cast<const Label*>(node)) return label->getString();
  if (auto* digits = dynamic_cast<const CharMapLabel*>(node)) return digits->getString();
  return std::nullopt;
}

// Returns a reference to the node's own list, so adding or removing children while looping over it
// is not allowed.
const std::vector<Node*>& NodePath::pathChildren(const Node* node) {
  if (auto* view = dynamic_cast<const ScrollView*>(node)) return view->getInnerContainer()->getChildren();
  return node->getChildren();
}

}  // namespace engine
