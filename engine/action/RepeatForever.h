// Runs an action again and again, never ending by itself (stop it, or remove the node).
#pragma once

#include "engine/action/Action.h"
#include "engine/action/FiniteTimeAction.h"

namespace engine {

class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action) { return makeRef<RepeatForever>(action); }
  bool init(FiniteTimeAction* action);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;
  bool isDone() const override { return false; }
  float getDuration() const override { return inner_->getDuration(); }

 private:
  RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
