// The liquid ripple on a grid node.
#include "engine/action/Liquid.h"

#include "engine/base/Log.h"
#include "engine/scene/GridNode.h"

#include <cmath>

namespace engine {

// Bends a grid node by shifting its inner corners along sine waves. startWithTarget turns the grid
// on, update places the corners from their original positions, and stop turns the grid off and
// forgets the node. Fractions in the grid size are cut off first, so a width of 0.9 becomes 0 and
// is refused.
bool Liquid::init(float duration, const Size& gridSize, unsigned waves, float amplitude) {
  setDuration(duration);
  cols_ = static_cast<int>(gridSize.width);
  rows_ = static_cast<int>(gridSize.height);
  if (cols_ < 1 || rows_ < 1) {
    log("engine: liquid grid of %gx%g tiles refused", gridSize.width, gridSize.height);
    return false;
  }
  waves_ = waves;
  amplitude_ = amplitude;
  return true;
}

void Liquid::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  grid_ = dynamic_cast<GridNode*>(target);
  if (!grid_) {
    log("engine: the liquid ripple runs on grid nodes only");
    return;
  }
  grid_->startGrid(cols_, rows_);
}

void Liquid::update(float t) {
  if (!target_ || !grid_) return;
  constexpr float kTwoPi = 6.28318530718f;
  const float phase = kTwoPi * static_cast<float>(waves_) * t;
  // The phase also varies across the picture, so neighbouring corners move differently.
  for (int i = 1; i < cols_; ++i) {
    for (int j = 1; j < rows_; ++j) {
      const Vec2 o = grid_->getOriginalVertex(i, j);
      grid_->setVertex(i, j, Vec2(o.x + std::sin(phase + o.x * 0.01f) * amplitude_,
                                  o.y + std::sin(phase + o.y * 0.01f) * amplitude_));
    }
  }
}

void Liquid::stop() {
  if (target_ && grid_) grid_->stopGrid();
  // Cleared so that a later update or stop leaves the grid alone.
  grid_ = nullptr;
  ActionInterval::stop();
}

}  // namespace engine
