// Eases another action out: fast at the start, slowing to a stop, t^(1/rate).
#pragma once

#include "engine/action/EaseRateAction.h"

#include <cmath>

namespace engine {

class EaseOut : public EaseRateAction {
 public:
  static EaseOut* create(ActionInterval* action, float rate) { return makeRef<EaseOut>(action, rate); }

 protected:
  float ease(float t) const override { return std::pow(t, 1.0f / rate_); }
};

}  // namespace engine
