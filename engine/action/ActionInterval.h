// An action that runs for a fixed time and is described by its state at a fraction t of its
// length (update(t), t from 0 to 1). Subclasses implement update(t) and, usually,
// startWithTarget to capture where they start from.
#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  // The state at fraction t (0..1) of the action; also used by easing wrappers.
  virtual void update(float t) = 0;
  double getElapsed() const { return elapsed_; }

  // Finishing tolerance, in seconds: sums of float frame times land within it of the exact value.
  static constexpr double TIME_EPSILON = 1e-5;

 protected:
  void setDuration(float duration) { duration_ = duration < 0 ? 0 : duration; }
  double elapsed_ = 0;
};

}  // namespace engine
