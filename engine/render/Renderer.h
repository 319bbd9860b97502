// The drawing interface every node draws through. Backends: GlRenderer (OpenGL ES 2: a desktop
// window's GL context, or the page's WebGL), SdlRenderer (SDL_Renderer: the software renderer of
// headless pictures, and a window where no GL context can be had) and NullRenderer (draws
// nothing, for tests). Everything is drawn as textured, vertex-coloured triangles in design
// points; a sprite's picture may come as one quad (drawQuad), which a backend may draw leaner.
//
// Batching: drawTriangles may keep the triangles it is given (it copies them; the caller's arrays
// may be reused at once) and send them later in one call together with the triangles of the
// following drawTriangles calls, as long as those use the same texture. Colour and opacity travel
// in the vertices, so joining draws changes no state. Everything is drawn with the one blending
// of the engine (straight alpha, source over). A backend sends what it holds before a draw with
// another texture, before pushClip, popClip, pushTarget, popTarget and readPixels, at endFrame,
// and before a texture it holds is destroyed.
//
// Opaque quads: a quad whose every texel is opaque and whose colour has full alpha covers what is
// under it; a backend may draw it without blending, which gives the same pixels.
//
// The target and clip stack is kept here for every backend: pushTarget, popTarget, pushClip and
// popClip send what is held (flush), change the stack, and tell the backend what to bind.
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
  // Whether every texel has full alpha, as its maker found (false unless told).
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }

 protected:
  // Backends call this once, when the size is known, so the texture counts as resident.
  void countBytes(int pixelWidth, int pixelHeight);

 private:
  std::size_t bytes_ = 0;
  bool opaque_ = false;
};
using TexturePtr = std::shared_ptr<Texture>;

// A sprite's picture: the local rectangle from (x0, y0) to (x1, y1) (y up) drawn through a
// transform, with the texture coordinates of its left, right, top and bottom edges (a flip swaps
// them) and one colour. `opaque`: every texel it shows has full alpha.
struct SpriteQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float uLeft = 0, uRight = 1, vTop = 0, vBottom = 1;
  Color4B color;
  bool opaque = false;
};

// What one frame cost.
struct FrameStats {
  int drawCalls = 0;        // calls sent to the graphics library (one per batch)
  int textureSwitches = 0;  // draw calls whose texture is not the one of the call before
  int triangles = 0;
  int culledNodes = 0;      // nodes (with what they hold) left out as wholly outside what shows
  int textures = 0;         // distinct textures drawn from
  double filledPixels = 0;  // output pixels the triangles cover, each time one is drawn over
  double blendedPixels = 0; // of those, the ones drawn with blending
  std::size_t textureBytes = 0;   // what those textures take
  std::size_t residentBytes = 0;  // what every texture alive takes, at the end of the frame
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // A picture straight or premultiplied (Image::premultiplied), as the backend takes it.
  virtual TexturePtr createTexture(const Image& image) = 0;
  // Whether the backend keeps textures premultiplied: pictures decoded for it are then
  // premultiplied where they are decoded (on the worker threads), and uploaded as they are.
  virtual bool wantsPremultiplied() const { return false; }
  // A texture that can be drawn into with pushTarget; initially transparent.
  virtual TexturePtr createRenderTarget(int pixelWidth, int pixelHeight) = 0;

  // Output of pixelWidth x pixelHeight showing the design area scaled by `scale`, with design
  // point `visibleOrigin` at the output's bottom-left corner.
  void setViewport(int pixelWidth, int pixelHeight, float scale, Vec2 visibleOrigin);
  virtual void beginFrame(Color4B clear) = 0;
  virtual void endFrame() = 0;

  // Draws triangles (three indices each). `texture` may be null for plain coloured triangles.
  // May be held back and joined with the following draws of the same texture (see above).
  virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;
  // Draws one sprite's picture (see SpriteQuad): by default as two triangles of its four corners
  // (bottom-left, bottom-right, top-left, top-right), each through `transform`.
  virtual void drawQuad(const Texture* texture, const AffineTransform& transform, const SpriteQuad& quad);

  // Clips drawing to a rectangle in design points until the matching popClip (nested clips
  // intersect). Kept here for every backend (a test's renderer may look on).
  virtual void pushClip(const Rect& rect);
  virtual void popClip();

  // Draws into `target` (a render target made by this renderer) until popTarget; while pushed,
  // positions are points of the target (one point a pixel, origin bottom-left). pushTarget
  // clears it to transparent. Any other texture is refused with a log line, and what is drawn
  // until the matching popTarget goes nowhere.
  void pushTarget(Texture* target);
  void popTarget();
  // Targets and clips pushed and not yet popped.
  int pushedTargets() const { return static_cast<int>(layers_.size()) - 1; }
  int pushedClips() const;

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
  Renderer();

  // --- For backends: the target and clip stack ----------------------------------------------
  // A clip in output pixels, origin top-left; empty (w or h 0) when nothing may be drawn.
  struct ClipRect {
    int x, y, w, h;
  };
  // Sends the triangles held back, if any.
  virtual void flush() = 0;
  // Before the clip changes: what is held must not take the new clip. By default it is sent.
  virtual void endBatch() { flush(); }
  // Whether `texture` is a render target this backend made and can draw into.
  virtual bool isOwnTarget(const Texture* texture) const = 0;
  // Draws from now on into `target` (null: the output), without clearing it.
  virtual void bindTarget(Texture* target) = 0;
  // Clears what is bound to transparent, whatever the clip.
  virtual void clearTarget() = 0;
  // The innermost clip of the current level (null: none) is the one to draw with; never called
  // with an empty one (see clippedAway).
  virtual void applyClip(const ClipRect* clip) = 0;

  // The render target drawn into (null: the output) and the size of what is drawn into.
  Texture* currentTarget() const { return layers_.back().target; }
  int outputWidth() const;
  int outputHeight() const;
  int viewportWidth() const { return width_; }
  int viewportHeight() const { return height_; }
  // Whether the innermost clip lets nothing through: draws are dropped.
  bool clippedAway() const { return clippedAway_; }
  // A point of the current drawing space in output pixels, origin top-left.
  Vec2 toPixels(Vec2 p) const;
  // The same as a transform: toPixels(p) == pixelTransform().apply(p), up to rounding.
  AffineTransform pixelTransform() const;
  // beginFrame and endFrame call this: a stack left with clips or targets pushed is emptied, with
  // a log line naming `when`; true when it was.
  bool resetLayers(const char* when);
  // Tells the backend the current level's target and clip again (after a reset, or when the
  // library's state was changed behind it).
  void rebindLayer();

  // For backends: beginFrame calls startFrameStats, endFrame calls finishFrameStats after the
  // last call is sent, and every call sent to the graphics library is counted.
  void startFrameStats();
  void finishFrameStats();
  void countDrawCall(const Texture* texture, int triangles);
  // Output pixels covered by what is drawn, and whether with blending.
  void countFill(double pixels, bool blended) {
    frame_.filledPixels += pixels;
    if (blended) frame_.blendedPixels += pixels;
  }

 private:
  // One level of the target stack: the output (target null) or a pushed render target, and its
  // clips, innermost last.
  struct Layer {
    Texture* target = nullptr;
    std::vector<ClipRect> clips;
    bool nowhere = false;  // a refused pushTarget: its one empty clip lets nothing through
  };
  void applyLayerClip();

  std::vector<Layer> layers_;
  int width_ = 0;
  int height_ = 0;
  float scale_ = 1;
  Vec2 origin_;
  bool clippedAway_ = false;

  FrameStats frame_;
  FrameStats last_;
  const Texture* lastTexture_ = nullptr;
  bool drewThisFrame_ = false;
  std::vector<const Texture*> drawnFrom_;  // this frame's, kept for the next
  std::vector<Rect> cull_;
};

}  // namespace engine
