// The root of a node tree that the director runs. Its content size is the design size; like a
// layer it is placed by its origin whatever its anchor.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  // Transitions answer true; the director treats them specially.
  virtual bool isTransition() const { return false; }
};

}  // namespace engine
