// Mirrors (or unmirrors) a node horizontally.
#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/scene/Node.h"

namespace engine {

// Sets the node's horizontal flip to the stored flag when stepped; the flag is absolute, so
// running it twice does not toggle back.
class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped) { return makeRef<FlipX>(flipped); }
  bool init(bool flipped) {
    flipped_ = flipped;
    return true;
  }

 protected:
  void execute() override {
    if (target_) target_->setFlippedX(flipped_);
  }

 private:
  bool flipped_ = false;
};

}  // namespace engine
