// Eases another action in and out: slow at both ends.
#pragma once

#include "engine/action/EaseRateAction.h"

#include <cmath>

namespace engine {

class EaseInOut : public EaseRateAction {
 public:
  static EaseInOut* create(ActionInterval* action, float rate) { return makeRef<EaseInOut>(action, rate); }

 protected:
  float ease(float t) const override {
    const float u = t * 2;
    return u < 1 ? 0.5f * std::pow(u, rate_) : 1 - 0.5f * std::pow(2 - u, rate_);
  }
};

}  // namespace engine
