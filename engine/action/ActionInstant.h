// An action that happens at once, the first time it is stepped, and passes the whole step on.
#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
 public:
  float step(float dt) override;

 protected:
  // What the action does.
  virtual void execute() = 0;
};

}  // namespace engine
