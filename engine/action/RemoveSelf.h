// Removes the node that runs it from its parent, with clean-up by default (its actions,
// schedules and listeners stop).
#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/scene/Node.h"

namespace engine {

class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true) { return makeRef<RemoveSelf>(cleanup); }
  bool init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
  }

 protected:
  void execute() override {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
  }

 private:
  bool cleanup_ = true;
};

}  // namespace engine
