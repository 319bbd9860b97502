// Resolution of tag/name paths for scripted input.
#include "engine/platform/NodePath.h"

#include "engine/platform/InputScript.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace engine {

Node* NodePath::resolve(Node* root, std::string_view path) {
  if (!root) return nullptr;
  const auto parts = InputScript::splitPath(path);
  if (!parts) return nullptr;
  Node* node = root;
  for (const auto& part : *parts) {
    const bool digits = std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
      errno = 0;
      const long long tag = std::strtoll(part.c_str(), nullptr, 10);
      if (errno != 0 || tag > std::numeric_limits<int>::max()) return nullptr;
      node = node->getChildByTag(static_cast<int>(tag));
    } else {
      node = node->getChildByName(part);
    }
    if (!node) return nullptr;
  }
  return node;
}

Vec2 NodePath::worldCenter(const Node* node) {
  const Size& size = node->getContentSize();
  // An affine map sends the centre of the content rectangle to the centre of its bounds.
  return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace engine
