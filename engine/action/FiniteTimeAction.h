// An action with a known length: the base of interval and instant actions.
#pragma once

#include "engine/action/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
 public:
  float getDuration() const override { return duration_; }

 protected:
  float duration_ = 0;
};

}  // namespace engine
