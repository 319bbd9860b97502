// Jumps a node to a point in a number of hops of a height.
#pragma once

#include "engine/action/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps) {
    return makeRef<JumpTo>(duration, position, height, jumps);
  }
  bool init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    return JumpBy::init(duration, Vec2(), height, jumps);
  }
  void startWithTarget(Node* target) override {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
  }

 private:
  Vec2 end_;
};

}  // namespace engine
