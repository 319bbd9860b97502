// A plain container the size of the design area: the base of the game's screens and windows.
// Its anchor is (0, 0), so its position is its bottom-left corner. Layers do not pass their
// opacity or tint on to their children.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace engine
