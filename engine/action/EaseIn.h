// Eases another action in: slow at the start, t^rate.
#pragma once

#include "engine/action/EaseRateAction.h"

#include <cmath>

namespace engine {

class EaseIn : public EaseRateAction {
 public:
  static EaseIn* create(ActionInterval* action, float rate) { return makeRef<EaseIn>(action, rate); }

 protected:
  float ease(float t) const override { return std::pow(t, rate_); }
};

}  // namespace engine
