// Changes a node's opacity to a value (0 transparent .. 255 opaque).
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <cstdint>

namespace engine {

// Reads the node's opacity when the action starts and moves it linearly to end_, so the same
// action can start from different opacities.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, std::uint8_t opacity) { return makeRef<FadeTo>(duration, opacity); }
  bool init(float duration, std::uint8_t opacity) {
    setDuration(duration);
    end_ = opacity;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
  }
  void update(float t) override {
    if (!target_) return;
    const float v = start_ + (static_cast<float>(end_) - start_) * t;
    // Rounds to the nearest step: fading from 255 to 0, t = 0.5 gives 127.5 and sets 128.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(v)));
  }

 protected:
  float start_ = 255;
  std::uint8_t end_ = 255;
};

}  // namespace engine
