// Where a node is on the screen, and whether a player sees it.
#include "engine/scene/OnScreen.h"

#include "engine/scene/Node.h"
#include "engine/scene/Stage.h"

namespace engine {

namespace {

// Whether a box meets an area: overlapping for a box with an area of its own, touching for a
// point or a line.
bool meets(const Rect& box, const Rect& area) {
  if (box.size.width > 0 && box.size.height > 0)
    return box.getMinX() < area.getMaxX() && area.getMinX() < box.getMaxX() && box.getMinY() < area.getMaxY() &&
           area.getMinY() < box.getMaxY();
  return box.intersectsRect(area);
}

}  // namespace

bool OnScreen::isShown(const Node* node) {
  if (!node) return false;
  for (const Node* n = node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  const Rect box = worldBoundingBox(node);
  if (!meets(box, Stage::get().getCanvasRect())) return false;
  for (const Node* p = node->getParent(); p; p = p->getParent())
    if (p->clipsChildren() && !meets(box, worldBoundingBox(p))) return false;
  return true;
}

Rect OnScreen::worldBoundingBox(const Node* node) {
  return node->getNodeToWorldTransform().apply(Rect(Vec2(), node->getContentSize()));
}

Vec2 OnScreen::worldCenter(const Node* node) {
  const Size& size = node->getContentSize();
  // An affine map sends the centre of the content rectangle to the centre of its bounds.
  return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace engine
