// Runs an action a number of times in a row, carrying the time over between runs.
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times) { return makeRef<Repeat>(action, times); }
  bool init(FiniteTimeAction* action, unsigned times);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;
  void update(float t) override;

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned count_ = 0;
  double clock_ = 0;
};

}  // namespace engine
