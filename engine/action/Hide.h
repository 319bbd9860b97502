// Hides a node.
#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/scene/Node.h"

namespace engine {

// An instant action that switches the target's visibility off; without a target it does nothing,
// and a second run changes nothing.
class Hide : public ActionInstant {
 public:
  static Hide* create() { return makeRef<Hide>(); }
  bool init() { return true; }

 protected:
  void execute() override {
    if (target_) target_->setVisible(false);
  }
};

}  // namespace engine
