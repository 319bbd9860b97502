// Mirrors (or unmirrors) a node vertically.
#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/scene/Node.h"

namespace engine {

// Stores the wanted flip state and sets it outright when executed, so running it twice with true
// leaves the node flipped, not flipped back.
class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flipped) { return makeRef<FlipY>(flipped); }
  bool init(bool flipped) {
    flipped_ = flipped;
    return true;
  }

 protected:
  void execute() override {
    if (target_) target_->setFlippedY(flipped_);
  }

 private:
  bool flipped_ = false;
};

}  // namespace engine
