// Calls a function: the end of a sequence, or a step between two of its actions.
#pragma once

#include "engine/action/ActionInstant.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function) { return makeRef<CallFunc>(std::move(function)); }
  bool init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
  }

 protected:
  void execute() override {
    if (!function_) return;
    // Keep the closure alive even if the call removes the node that runs this action.
    RefPtr<CallFunc> keep(this);
    auto function = function_;
    function();
  }

 private:
  std::function<void()> function_;
};

}  // namespace engine
