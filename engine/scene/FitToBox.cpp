// Shrinking a node uniformly into the room it has.
#include "engine/scene/FitToBox.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The largest s not above `limit` with extent * s <= room, rounding included.
float fitOneWay(float extent, float room, float limit) {
  if (extent <= 0) return limit;
  if (room <= 0) return 0;
  float s = std::min(limit, room / extent);
  while (s > 0 && extent * s > room) s = std::nextafter(s, 0.0f);
  return s;
}

// How far a box anchored at `anchor` (0..1) standing at `at` reaches inside [low, high].
float roomAlong(float at, float low, float high, float anchor) {
  if (at < low || at > high) return 0;
  float room = high - low;
  if (anchor > 0) room = std::min(room, (at - low) / anchor);
  if (anchor < 1) room = std::min(room, (high - at) / (1 - anchor));
  return room;
}

}  // namespace

float fitScale(const Size& content, const Size& room, float scale) {
  return std::min(fitOneWay(content.width, room.width, scale), fitOneWay(content.height, room.height, scale));
}

bool fitToBox(Node* node, const Size& room, float scale, float minScale) {
  if (!node) return false;
  const float s = fitScale(node->getContentSize(), room, scale);
  if (node->getScaleX() != s || node->getScaleY() != s) node->setScale(s);
  return s >= minScale;
}

Size roomInside(const Rect& field, Vec2 position, Vec2 anchor) {
  return Size(roomAlong(position.x, field.getMinX(), field.getMaxX(), anchor.x),
              roomAlong(position.y, field.getMinY(), field.getMaxY(), anchor.y));
}

bool fitInside(Node* node, const Rect& field, float scale, float minScale) {
  if (!node) return false;
  return fitToBox(node, roomInside(field, node->getPosition(), node->getAnchorPoint()), scale, minScale);
}

}  // namespace engine
