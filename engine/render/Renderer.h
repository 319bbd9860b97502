// The drawing interface every node draws through. Backends: SdlRenderer (SDL_Renderer; hardware
// where there is a GPU, software for offscreen screenshots) and NullRenderer (draws nothing, for
// tests). Everything is drawn as textured, vertex-coloured triangles in design points.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

#include <memory>

namespace engine {

struct Vertex {
  Vec2 position;  // design points (or render-target points while a target is pushed)
  Color4B color;  // multiplies the texture: tint and opacity
  Vec2 texCoord;  // 0..1 across the texture, (0, 0) its top-left corner
};

class Texture {
 public:
  virtual ~Texture() = default;
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual TexturePtr createTexture(const Image& image) = 0;
  // A texture that can be drawn into with pushTarget; initially transparent.
  virtual TexturePtr createRenderTarget(int pixelWidth, int pixelHeight) = 0;

  // Output of pixelWidth x pixelHeight showing the design area scaled by `scale`, with design
  // point `visibleOrigin` at the output's bottom-left corner.
  virtual void setViewport(int pixelWidth, int pixelHeight, float scale, Vec2 visibleOrigin) = 0;
  virtual void beginFrame(Color4B clear) = 0;
  virtual void endFrame() = 0;

  // Draws triangles (three indices each). `texture` may be null for plain coloured triangles.
  virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;

  // Clips drawing to a rectangle in design points until the matching popClip (nested clips
  // intersect).
  virtual void pushClip(const Rect& rect) = 0;
  virtual void popClip() = 0;

  // Draws into `target` (a render target) until popTarget; while pushed, positions are points
  // of the target (one point a pixel, origin bottom-left). pushTarget clears it to transparent.
  virtual void pushTarget(Texture* target) = 0;
  virtual void popTarget() = 0;

  // The last finished frame as a picture at output size.
  virtual bool readPixels(Image& out) = 0;

  // Draw calls since beginFrame, for benchmarks and tests.
  virtual int drawCallCount() const = 0;
};

}  // namespace engine
