// A plain container the size of the design area: the base of the game's screens and windows.
// Its position is its bottom-left corner whatever its anchor (the anchor is only the pivot of
// scale and rotation), so a layer given an anchor and no position sits at its parent's origin.
// Layers do not pass their opacity or tint on to their children.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace engine
