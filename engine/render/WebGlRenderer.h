// The Renderer over WebGL 1 (OpenGL ES 2 through Emscripten), for the browser build. Consecutive
// triangles of one texture under one clip are gathered and drawn in one call; a change of
// texture, clip or target, the end of the frame or a read-back draws what was gathered. Blending
// is the desktop's (straight alpha: colour by source alpha, alpha by "over"), textures are
// sampled linearly, and render targets are framebuffers whose picture stands the right way up.
//
//   WebGlRenderer renderer;                  // with the page's WebGL context current
//   director->setRenderer(&renderer);
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

struct WebGlShared;

class WebGlTexture : public Texture {
 public:
  ~WebGlTexture() override;
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }

 private:
  friend class WebGlRenderer;
  WebGlTexture(std::shared_ptr<WebGlShared> shared, unsigned texture, unsigned framebuffer, int w, int h);
  std::shared_ptr<WebGlShared> shared_;
  unsigned texture_;
  unsigned framebuffer_;  // 0 unless a render target
  int width_;
  int height_;
};

class WebGlRenderer : public Renderer {
 public:
  // Needs the WebGL context current; compiles its program at once.
  WebGlRenderer();
  ~WebGlRenderer() override;
  WebGlRenderer(const WebGlRenderer&) = delete;
  WebGlRenderer& operator=(const WebGlRenderer&) = delete;

  TexturePtr createTexture(const Image& image) override;
  TexturePtr createRenderTarget(int pixelWidth, int pixelHeight) override;

  void setViewport(int pixelWidth, int pixelHeight, float scale, Vec2 visibleOrigin) override;
  void beginFrame(Color4B clear) override;
  void endFrame() override;

  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;

  void pushClip(const Rect& rect) override;
  void popClip() override;
  void pushTarget(Texture* target) override;
  void popTarget() override;

  // The drawing buffer as it stands: the finished frame when called in the same browser task as
  // the frame was drawn (the buffer is not kept once the page has shown it).
  bool readPixels(Image& out) override;

 private:
  friend class WebGlTexture;
  // A texture is about to be deleted: what was gathered with it is drawn first.
  void textureGoing(unsigned texture);

  struct Layer {
    WebGlTexture* target = nullptr;
    std::vector<ClipRect> clips;
  };
  struct GlVertex {
    float x, y;          // output pixels, origin top-left
    unsigned char rgba[4];
    float u, v;
  };

  Vec2 toPixels(Vec2 p) const;
  int outputWidth() const;
  int outputHeight() const;
  void bindLayer();
  void applyClip();
  void flush();

  std::shared_ptr<WebGlShared> shared_;
  unsigned program_ = 0;
  unsigned buffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned white_ = 0;  // 1 x 1 white texture for untextured triangles
  int sizeUniform_ = -1;
  int width_ = 0;
  int height_ = 0;
  float scale_ = 1;
  Vec2 origin_;
  std::vector<Layer> layers_;
  bool clippedAway_ = false;

  std::vector<GlVertex> vertices_;
  std::vector<unsigned short> indices_;
  unsigned batchTexture_ = 0;
  const Texture* batchOwner_ = nullptr;  // the Texture drawn by the batch, null for the untextured
  bool reportedForeign_ = false;
};

}  // namespace engine
