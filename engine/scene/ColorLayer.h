// A layer filled with one colour at an opacity (a translucent overlay, a fade). Made with a size,
// it covers that size; made without one, it covers the whole canvas (Director::getCanvasRect)
// whatever the screen's shape, now and after the screen changes, and its own content size is
// the design size, so what a screen places on it keeps its design coordinates.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

#include <array>

namespace engine {

class ColorLayer : public Layer {
 public:
  static ColorLayer* create(const Color4B& color);
  static ColorLayer* create(const Color4B& color, float width, float height);
  bool init() override;
  virtual bool initWithColor(const Color4B& color);
  virtual bool initWithColor(const Color4B& color, float width, float height);

  void draw(Renderer& renderer, const AffineTransform& transform) override;
  bool getDrawBounds(Rect& bounds) const override;
  bool fillsScreen() const { return fillsScreen_; }

 private:
  bool fillsScreen_ = false;
  std::array<Vertex, 4> quad_{};
};

}  // namespace engine
