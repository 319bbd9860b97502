// Changes a node's tint colour.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// Reads the node's colour when it starts and blends red, green and blue separately towards the end
// colour.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, const Color3B& color) { return makeRef<TintTo>(duration, color); }
  static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return makeRef<TintTo>(duration, Color3B{r, g, b});
  }
  bool init(float duration, const Color3B& color) {
    setDuration(duration);
    end_ = color;
    return true;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
  }
  void update(float t) override {
    if (!target_) return;
    // The difference is taken in float because it can be negative: from 200 to 100, t = 0.5 gives
    // 150. Rounding goes to the nearest value, so halfway from 0 to 255 is 128.
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    target_->setColor(Color3B{mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
  }

 private:
  Color3B start_, end_;
};

}  // namespace engine
