// A node whose children can be deformed by a grid effect (the liquid ripple). While an effect
// runs, the children are drawn into an offscreen picture of the design area, which is drawn back
// as a grid of quads whose corners the effect moves. Without an effect the children are drawn
// directly.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class GridNode : public Node {
 public:
  static GridNode* create();
  bool init() override;

  // Turns the grid on with cols x rows tiles over the design area, every corner in place.
  void startGrid(int cols, int rows);
  void stopGrid();
  bool isGridActive() const { return active_; }
  int gridColumns() const { return cols_; }
  int gridRows() const { return rows_; }
  // Corner (i, j), i from 0 to cols, j from 0 to rows, in design points.
  Vec2 getOriginalVertex(int i, int j) const;
  Vec2 getVertex(int i, int j) const;
  void setVertex(int i, int j, const Vec2& position);

  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
  // The deformed grid may reach beyond the box: never culled.
  bool getDrawBounds(Rect& bounds) const override;

 private:
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(j * (cols_ + 1) + i); }

  bool active_ = false;
  int cols_ = 0, rows_ = 0;
  Size area_;
  std::vector<Vec2> original_, current_;
  std::vector<Vertex> mesh_;
  std::vector<int> indices_;
  TexturePtr target_;
  const Renderer* targetOwner_ = nullptr;
};

}  // namespace engine
