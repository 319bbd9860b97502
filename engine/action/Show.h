// Makes a node visible.
#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/scene/Node.h"

namespace engine {

// An instant action that switches the target's visibility on; without a target it does nothing,
// and repeating it is harmless.
class Show : public ActionInstant {
 public:
  static Show* create() { return makeRef<Show>(); }
  bool init() { return true; }

 protected:
  void execute() override {
    if (target_) target_->setVisible(true);
  }
};

}  // namespace engine
