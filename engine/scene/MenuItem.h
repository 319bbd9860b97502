// The base of menu items: a node with a call-back, an enabled flag and a selected (pressed)
// state. A Menu selects the item under a finger and activates it when the finger lifts on it.
#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref*)>;

  bool init() override;
  bool initWithCallback(Callback callback);
  void setCallback(Callback callback) { callback_ = std::move(callback); }

  // Runs the call-back (with this item) when the item is enabled.
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

}  // namespace engine
