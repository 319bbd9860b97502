// Multiplies a node's scale by a factor (or one factor per axis).
#pragma once

#include "engine/action/ScaleTo.h"

namespace engine {

// Reuses the blending of ScaleTo but works out the end scale at each start, from the scale the
// node has then. With a factor of 1.5, a node at 2 goes to 3, and a second run takes it to 4.5.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor) { return makeRef<ScaleBy>(duration, factor, factor); }
  static ScaleBy* create(float duration, float factorX, float factorY) {
    return makeRef<ScaleBy>(duration, factorX, factorY);
  }
  bool init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    // The ends of 1 given here are replaced in startWithTarget.
    return ScaleTo::init(duration, 1, 1);
  }
  void startWithTarget(Node* target) override {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
  }

 private:
  float factorX_ = 1, factorY_ = 1;
};

}  // namespace engine
