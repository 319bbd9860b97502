// The drawing interface every node draws through. Backends: SdlRenderer (SDL_Renderer; hardware
// where there is a GPU, software for offscreen screenshots) and NullRenderer (draws nothing, for
// tests). Everything is drawn as textured, vertex-coloured triangles in design points.
//
// Batching: drawTriangles may keep the triangles it is given (it copies them; the caller's arrays
// may be reused at once) and send them later in one call together with the triangles of the
// following drawTriangles calls, as long as those use the same texture. Colour and opacity travel
// in the vertices, so joining draws changes no state. Everything is drawn with the one blending
// of the engine (straight alpha, source over). A backend sends what it holds before a draw with
// another texture, before pushClip, popClip, pushTarget, popTarget and readPixels, at endFrame,
// and before a texture it holds is destroyed.
//
// Culling is the scene graph's: it keeps the part of the drawing space that can show on the
// renderer (pushCullRect / popCullRect, beside pushClip and pushTarget) and does not draw nodes
// wholly outside it, so every backend gains from it without doing anything.
//
// The counters of a frame (FrameStats) live here, shared by every backend: a backend reports each
// call it sends to its graphics library with countDrawCall and brackets the frame with
// startFrameStats and finishFrameStats.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

#include <memory>
#include <vector>

namespace engine {

struct Vertex {
  Vec2 position;  // design points (or render-target points while a target is pushed)
  Color4B color;  // multiplies the texture: tint and opacity
  Vec2 texCoord;  // 0..1 across the texture, (0, 0) its top-left corner
};

class Texture {
 public:
  virtual ~Texture();
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // What its pixels take, four bytes a pixel.
  std::size_t bytes() const { return bytes_; }
  // The bytes of every texture alive, whichever renderer made it: what is resident.
  static std::size_t liveBytes();

 protected:
  // Backends call this once, when the size is known, so the texture counts as resident.
  void countBytes(int pixelWidth, int pixelHeight);

 private:
  std::size_t bytes_ = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

// What one frame cost.
struct FrameStats {
  int drawCalls = 0;        // calls sent to the graphics library (one per batch)
  int textureSwitches = 0;  // draw calls whose texture is not the one of the call before
  int triangles = 0;
  int culledNodes = 0;      // nodes (with what they hold) left out as wholly outside what shows
  int textures = 0;         // distinct textures drawn from
  std::size_t textureBytes = 0;   // what those textures take
  std::size_t residentBytes = 0;  // what every texture alive takes, at the end of the frame
};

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
  // May be held back and joined with the following draws of the same texture (see above).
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

  // --- Counters ------------------------------------------------------------------------------
  // The frame being drawn (since beginFrame), and the last finished one (at its endFrame).
  const FrameStats& frameStats() const { return frame_; }
  const FrameStats& lastFrameStats() const { return last_; }
  // Draw calls since beginFrame, for benchmarks and tests.
  int drawCallCount() const { return frame_.drawCalls; }
  void countCulledNode() { ++frame_.culledNodes; }

  // --- Culling (kept by the scene graph) -----------------------------------------------------
  // The part of the current drawing space that can show, in its points. pushCullRect intersects
  // `rect` with the current one; with `newSpace` it starts afresh (a pushed render target has its
  // own points). Without any pushed, everything may show.
  void pushCullRect(const Rect& rect, bool newSpace = false);
  void popCullRect();
  bool hasCullRect() const { return !cull_.empty(); }
  // The innermost of them; false when none is pushed.
  bool cullRect(Rect& out) const {
    if (cull_.empty()) return false;
    out = cull_.back();
    return true;
  }
  // Whether a box in the current drawing space lies wholly outside what can show.
  bool isCulled(const Rect& box) const;

 protected:
  // For backends: beginFrame calls startFrameStats, endFrame calls finishFrameStats after the
  // last call is sent, and every call sent to the graphics library is counted.
  void startFrameStats();
  void finishFrameStats();
  void countDrawCall(const Texture* texture, int triangles);

  // A clip in output pixels, origin top-left; empty (w or h 0) when nothing may be drawn.
  struct ClipRect {
    int x, y, w, h;
  };
  // The clips of one level of a backend's target stack, innermost last. pushPixelClip adds the
  // clip of a rectangle whose corners are `a` and `b` in output pixels, widened to whole pixels
  // and kept inside the innermost clip; popPixelClip removes the innermost one, and answers
  // false (with a log line) when there is none.
  static void pushPixelClip(std::vector<ClipRect>& clips, Vec2 a, Vec2 b);
  static bool popPixelClip(std::vector<ClipRect>& clips);

 private:
  FrameStats frame_;
  FrameStats last_;
  const Texture* lastTexture_ = nullptr;
  bool drewThisFrame_ = false;
  std::vector<const Texture*> drawnFrom_;  // this frame's, kept for the next
  std::vector<Rect> cull_;
};

}  // namespace engine
