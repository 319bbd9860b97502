// The Renderer over SDL_Renderer: the software renderer drawing into a picture in memory for
// headless screenshots, or a window's renderer where no GL context can be had. Design points
// (y up) become output pixels (y down) through the scale and visible origin of setViewport.
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlRenderer;

// What a texture shares with the renderer that made it, so it knows whether it may still free
// its SDL texture.
struct SdlTextureRegistry;

class SdlTexture : public Texture {
 public:
  ~SdlTexture() override;
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }
  bool isRenderTarget() const { return target_; }
  SDL_Texture* sdlTexture() const { return texture_; }

 private:
  friend class SdlRenderer;
  SdlTexture(std::shared_ptr<SdlTextureRegistry> registry, SDL_Texture* texture, int w, int h, bool target);
  std::shared_ptr<SdlTextureRegistry> registry_;
  SDL_Texture* texture_;
  int width_;
  int height_;
  bool target_;
};

class SdlRenderer : public Renderer {
 public:
  // Draws through an existing renderer, which stays the caller's. Destroy this object (and so
  // the textures it made) before the SDL_Renderer.
  explicit SdlRenderer(SDL_Renderer* renderer);
  // A software renderer drawing into a picture of the given size in memory; null (and a log
  // line) when SDL cannot make one.
  static std::unique_ptr<SdlRenderer> createOffscreen(int pixelWidth, int pixelHeight);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  SDL_Renderer* sdlRenderer() const { return renderer_; }

  TexturePtr createTexture(const Image& image) override;
  TexturePtr createRenderTarget(int pixelWidth, int pixelHeight) override;

  void beginFrame(Color4B clear) override;
  void endFrame() override;

  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;

  // The output as it stands after the last endFrame. On a window renderer that is whatever the
  // driver keeps after presenting; the offscreen renderer always has the finished frame.
  bool readPixels(Image& out) override;

  int triangleCount() const { return frameStats().triangles; }

  // Sends the triangles held back, if any (see Renderer).
  void flush() override;
  bool holds(const SdlTexture* texture) const;

 protected:
  bool isOwnTarget(const Texture* texture) const override;
  void bindTarget(Texture* target) override;
  void clearTarget() override;
  void applyClip(const ClipRect* clip) override;

 private:
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownedSurface);
  bool ownsTexture(const Texture* texture) const;

  SDL_Renderer* renderer_;
  SDL_Surface* ownedSurface_ = nullptr;  // set for the offscreen renderer, which owns renderer_ too
  std::shared_ptr<SdlTextureRegistry> registry_;
  struct Batch;  // the triangles held back, reused every frame
  // Gives an axis-aligned quad of two uniformly coloured triangles whole-pixel edges and
  // whole-texel sources; false (and nothing changed) for anything else.
  // `snapped` receives its corners: top-left, top-right, bottom-left, bottom-right.
  bool snapRectangle(const SDL_Vertex* vertices, const SdlTexture* owner, const int* six, SDL_Vertex snapped[4]);
  // Draws a snapped quad (its four corners in that order) with SDL's rectangle copy.
  void copyRectangle(SDL_Texture* tex, const SDL_Vertex* corners);
  std::unique_ptr<Batch> batch_;
  bool software_ = false;  // SDL's software renderer
  bool reportedForeign_ = false;
};

}  // namespace engine
