// A layer filled with one colour at an opacity (a translucent overlay, a fade). It covers its
// content size; by default that reaches from the design origin to the top-right corner of the
// visible area, so a colour layer at (0, 0) covers the whole screen.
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

 private:
  std::array<Vertex, 4> quad_{};
};

}  // namespace engine
