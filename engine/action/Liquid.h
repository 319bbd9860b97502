// A liquid ripple over a grid node: the inner corners of a cols x rows grid sway in sine waves
// of an amplitude (points), `waves` times over the duration. The grid is turned off when it ends.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

class GridNode;

class Liquid : public ActionInterval {
 public:
  static Liquid* create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return makeRef<Liquid>(duration, gridSize, waves, amplitude);
  }
  bool init(float duration, const Size& gridSize, unsigned waves, float amplitude);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  GridNode* grid_ = nullptr;
  int cols_ = 1, rows_ = 1;
  unsigned waves_ = 1;
  float amplitude_ = 0;
};

}  // namespace engine
