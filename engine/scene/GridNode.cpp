// Grid nodes: offscreen drawing of the children, drawn back through a deformable mesh.
#include "engine/scene/GridNode.h"

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"

#include <cmath>

namespace engine {

namespace {
// Wider than any target: a cull rectangle that leaves everything in.
constexpr float kUnbounded = 1.0e9f;
}  // namespace

// Draws its children directly, or, while a grid is active, into an offscreen target that is then
// drawn back as a mesh. startGrid lays out the corners and triangle indices, setVertex moves
// corners in current_, and visit joins the two: original_ says which part of the picture a corner
// shows, current_ where it lands. Call startGrid before setVertex, which ignores corners outside
// the grid.
GridNode* GridNode::create() { return makeRef<GridNode>(); }

bool GridNode::init() { return true; }

void GridNode::startGrid(int cols, int rows) {
  if (cols < 1 || rows < 1) {
    log("engine: grid of %dx%d tiles ignored", cols, rows);
    return;
  }
  area_ = Stage::get().getWinSize();
  // The layout is rebuilt only when the tile counts change or none exists yet; otherwise the
  // corners are just put back in place below.
  if (cols != cols_ || rows != rows_ || original_.empty()) {
    cols_ = cols;
    rows_ = rows;
    // One more corner than tiles each way: 4 x 3 tiles need 5 x 4 = 20 corners.
    original_.assign(static_cast<std::size_t>((cols + 1) * (rows + 1)), Vec2());
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= cols; ++i)
        original_[index(i, j)] = Vec2(area_.width * static_cast<float>(i) / static_cast<float>(cols),
                                      area_.height * static_cast<float>(j) / static_cast<float>(rows));
    mesh_.assign(original_.size(), Vertex{});
    indices_.clear();
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < cols; ++i) {
        // Two triangles a tile. With 4 columns, tile (1, 0) has corners 1, 2, 6 and 7, giving
        // indices 1, 2, 6, 6, 2, 7.
        const int bl = static_cast<int>(index(i, j)), br = bl + 1;
        const int tl = static_cast<int>(index(i, j + 1)), tr = tl + 1;
        for (int k : {bl, br, tl, tl, br, tr}) indices_.push_back(k);
      }
  }
  current_ = original_;
  active_ = true;
}

// The corners, indices and target are kept, so a later start can reuse them.
void GridNode::stopGrid() { active_ = false; }

Vec2 GridNode::getOriginalVertex(int i, int j) const {
  if (i < 0 || j < 0 || i > cols_ || j > rows_ || original_.empty()) return Vec2();
  return original_[index(i, j)];
}

Vec2 GridNode::getVertex(int i, int j) const {
  if (i < 0 || j < 0 || i > cols_ || j > rows_ || current_.empty()) return Vec2();
  return current_[index(i, j)];
}

void GridNode::setVertex(int i, int j, const Vec2& position) {
  if (i < 0 || j < 0 || i > cols_ || j > rows_ || current_.empty()) return;
  current_[index(i, j)] = position;
}

bool GridNode::getDrawBounds(Rect&) const { return false; }

void GridNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!visible_) return;
  const AffineTransform t = parentTransform * getNodeToParentTransform();
  if (!active_) {
    visitChildren(renderer, t);
    return;
  }
  // A target belongs to the renderer that made it, so a different renderer needs a new one.
  if (!target_ || targetOwner_ != &renderer) {
    target_ = renderer.createRenderTarget(static_cast<int>(area_.width + 0.5f), static_cast<int>(area_.height + 0.5f));
    targetOwner_ = &renderer;
    if (!target_) {
      log("engine: no offscreen target for a grid effect; drawing without it");
      // Turning the grid off here avoids trying again on every frame; the children still appear,
      // undeformed.
      active_ = false;
      visitChildren(renderer, t);
      return;
    }
  }
  // The children in design points, into the target (one point a pixel)...
  renderer.pushTarget(target_.get());
  // The target has points of its own; all of it is drawn.
  renderer.pushCullRect(Rect(-kUnbounded / 2, -kUnbounded / 2, kUnbounded, kUnbounded), true);
  // The node's transform is applied here, on the way into the target, so the mesh below is drawn
  // without it.
  visitChildren(renderer, t);
  renderer.popCullRect();
  renderer.popTarget();
  // ...then back through the deformed grid.
  const Color4B color(getDisplayedColor(), getDisplayedOpacity());
  for (std::size_t k = 0; k < current_.size(); ++k) {
    const Vec2& o = original_[k];
    // Texture coordinates come from the undisturbed corner, so moving a corner drags its part of
    // the picture along. v is flipped: a corner at y = 0 reads v = 1.
    mesh_[k] = Vertex{current_[k], color, Vec2(o.x / area_.width, 1 - o.y / area_.height)};
  }
  renderer.drawTriangles(target_.get(), mesh_.data(), static_cast<int>(mesh_.size()), indices_.data(),
                         static_cast<int>(indices_.size()));
}

}  // namespace engine
