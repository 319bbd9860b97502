// A layer filled with one colour.
#include "engine/scene/ColorLayer.h"

#include "engine/scene/Stage.h"

namespace engine {

// Draws one quad in a single colour, with no texture. The two initWithColor overloads decide its
// shape: the sized one stores the size, colour and opacity, while the other calls it with the
// design size and then sets fillsScreen_. That flag makes draw use the canvas corners and turns
// culling off.
ColorLayer* ColorLayer::create(const Color4B& color) {
  auto* layer = new ColorLayer();
  if (!layer->initWithColor(color)) {
    layer->release();
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
  auto* layer = new ColorLayer();
  if (!layer->initWithColor(color, width, height)) {
    layer->release();
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Starts as fully transparent black over the whole canvas.
bool ColorLayer::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool ColorLayer::initWithColor(const Color4B& color) {
  const Size design = Stage::get().getWinSize();
  if (!initWithColor(color, design.width, design.height)) return false;
  fillsScreen_ = true;
  return true;
}

bool ColorLayer::getDrawBounds(Rect& bounds) const {
  if (fillsScreen_) return false;  // the whole canvas: never culled
  return Layer::getDrawBounds(bounds);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  setContentSize(Size(width, height));
  color_ = Color3B{color.r, color.g, color.b};
  opacity_ = color.a;
  return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& transform) {
  const std::uint8_t alpha = getDisplayedOpacity();
  if (alpha == 0) return;
  const Color3B c = getDisplayedColor();
  const Color4B vc(c, alpha);
  if (fillsScreen_) {
    // Read on every draw, so the fill follows a changed canvas. These corners bypass `transform`,
    // so the layer's own position and scale don't move a full-screen fill.
    const Rect canvas = Stage::get().getCanvasRect();
    const Vec2 corners[4] = {canvas.origin, Vec2(canvas.getMaxX(), canvas.getMinY()),
                             Vec2(canvas.getMinX(), canvas.getMaxY()), Vec2(canvas.getMaxX(), canvas.getMaxY())};
    for (int i = 0; i < 4; ++i) quad_[i] = Vertex{corners[i], vc, Vec2()};
  } else {
    const Size& s = getContentSize();
    const Vec2 local[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    for (int i = 0; i < 4; ++i) quad_[i] = Vertex{transform.apply(local[i]), vc, Vec2()};
  }
  // Two triangles share the diagonal from corner 1 (bottom right) to corner 2 (top left).
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  renderer.drawTriangles(nullptr, quad_.data(), 4, kIndices, 6);
}

}  // namespace engine
