// Calls a function with the node that runs the action.
#pragma once

#include "engine/action/ActionInstant.h"

#include <functional>

namespace engine {

// Hands the acting node to a stored function when stepped, and does nothing if either is missing.
class Node;

class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function) { return makeRef<CallFuncN>(std::move(function)); }
  bool init(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return true;
  }

 protected:
  void execute() override {
    if (!function_ || !target_) return;
    // The call may release this action, so a reference is held until it returns.
    RefPtr<CallFuncN> keep(this);
    auto function = function_;
    function(target_);
  }

 private:
  std::function<void(Node*)> function_;
};

}  // namespace engine
