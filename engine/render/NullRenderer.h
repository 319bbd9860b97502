// A renderer that draws nothing: for tests and headless runs that do not need pixels. It counts
// frames, draw calls (joining draws of one texture as a drawing backend does) and triangles, and
// its textures know their size.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class NullTexture : public Texture {
 public:
  NullTexture(int w, int h, bool renderTarget) : width_(w), height_(h), renderTarget_(renderTarget) { countBytes(w, h); }
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }
  bool isRenderTarget() const { return renderTarget_; }

 private:
  int width_;
  int height_;
  bool renderTarget_;
};

class NullRenderer : public Renderer {
 public:
  TexturePtr createTexture(const Image& image) override;
  TexturePtr createRenderTarget(int pixelWidth, int pixelHeight) override;

  void beginFrame(Color4B clear) override;
  void endFrame() override;

  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;

  // A picture of the output size filled with the last frame's clear colour.
  bool readPixels(Image& out) override;

  // Counts the draws held back as one call (see Renderer).
  void flush() override;
  // Triangles drawn since beginFrame.
  int triangleCount() const { return frameStats().triangles; }
  // Frames finished with endFrame.
  int frameCount() const { return frames_; }
  // Clips and targets pushed and not yet popped.
  int clipDepth() const { return pushedClips(); }
  int targetDepth() const { return pushedTargets(); }

 protected:
  bool isOwnTarget(const Texture* texture) const override;
  void bindTarget(Texture*) override {}
  void clearTarget() override {}
  void applyClip(const ClipRect*) override {}

 private:
  Color4B clear_{0, 0, 0, 255};
  int frames_ = 0;
  const Texture* heldTexture_ = nullptr;
  int heldTriangles_ = 0;
};

}  // namespace engine
