// Keeping a text inside the space drawn for it. A counter or an amount that outgrows its field is
// shrunk uniformly about its anchor point, which stays where it is, so the text keeps its font,
// its alignment and its place and only gets smaller; a text that fits keeps its normal scale.
//
//   CharMapLabel* score = CharMapLabel::create("0", "digits.png", 20, 30, '0');
//   score->setAnchorPoint(Vec2(1, 1));                     // grows to the left and down
//   score->setPosition(500, 600);
//   score->setScale(0.8f);
//   const Rect field(100, 560, 420, 44);                   // the frame drawn behind it
//   ...
//   score->setString(text);
//   fitInside(score, field, 0.8f, 0.5f);                   // after every change of the text
//
// Rooms and fields are in the node's parent's units. Only the node's content size is read, so
// fitting a label costs nothing beyond what drawing it costs anyway: no new picture of its text.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Node;

// The largest uniform scale, at most `scale`, at which something of `content` size (unscaled)
// fits inside `room`. An empty content keeps `scale`; an empty room gives 0.
float fitScale(const Size& content, const Size& room, float scale);

// Scales `node` uniformly to fitScale(its content size, room, scale). Returns true when that is
// at least `minScale`, the smallest scale at which the caller's text still reads well. When it is
// not, the node is still shrunk to fit: the box wins, since a text running over its neighbours
// reads no better, and the false answer tells the caller its field is too small for the text.
bool fitToBox(Node* node, const Size& room, float scale, float minScale);

// The largest box that has its anchor point `anchor` at `position` and lies inside `field`: for
// an anchor at the right end, as wide as from `position` to the field's left edge. Empty when
// `position` is outside the field.
Size roomInside(const Rect& field, Vec2 position, Vec2 anchor);

// fitToBox with the room the node has in `field` from where it stands (its position and anchor).
bool fitInside(Node* node, const Rect& field, float scale, float minScale);

}  // namespace engine
