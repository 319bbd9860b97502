// Waits: a gap in a sequence.
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration) { return makeRef<DelayTime>(duration); }
  bool init(float duration) {
    setDuration(duration);
    return true;
  }
  void update(float) override {}
};

}  // namespace engine
