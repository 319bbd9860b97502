// The Renderer over OpenGL ES 2, the same calls on both of its homes: a desktop window's GL
// context (GLES 2, or desktop GL 2.1, made by the desktop platform) and the page's WebGL 1.
//
// Consecutive draws of one texture under one clip are gathered into one batch, and the batches of
// a run (the draws into one target) are drawn together when the run ends: at a change of target,
// the end of the frame, a read-back, or a texture of the run going. A large opaque quad hides what
// the run drew before it wholly inside what it covers (a picture under a background is not
// filled), and cuts off the edge of an upright quad that it covers across (the rows of a picture
// under the one above it). A quad
// is four vertices, drawn through one index buffer of quads made at the start; other meshes bring
// their own indices. A sprite's quad is made in output pixels straight from its transform
// (drawQuad), with no copy on the way. Quads whose texels are all opaque are drawn without
// blending where they start a batch (blending them would give the same pixels, at more cost), and
// GL's state is set only when it changes. Blending is straight alpha (colour by source alpha,
// alpha by "over"), textures are sampled linearly, and render targets are framebuffers whose
// picture stands the right way up.
//
//   GlRenderer renderer([&] { SDL_GL_SwapWindow(window); });  // with the context current
//   director->setRenderer(&renderer);
#pragma once

#include "engine/render/Renderer.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct GlShared;

class GlTexture : public Texture {
 public:
  ~GlTexture() override;
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }

 private:
  friend class GlRenderer;
  GlTexture(std::shared_ptr<GlShared> shared, unsigned texture, unsigned framebuffer, int w, int h);
  std::shared_ptr<GlShared> shared_;
  unsigned texture_;
  unsigned framebuffer_;  // 0 unless a render target
  int width_;
  int height_;
};

class GlRenderer : public Renderer {
 public:
  // Needs the GL context current; compiles its program at once. `present`, when given, shows a
  // finished frame (a window swaps its buffers); without it the frame is shown by whoever owns
  // the context (the page shows the canvas after the browser's frame).
  explicit GlRenderer(std::function<void()> present = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  TexturePtr createTexture(const Image& image) override;
  bool wantsPremultiplied() const override { return true; }
  TexturePtr createRenderTarget(int pixelWidth, int pixelHeight) override;

  void beginFrame(Color4B clear) override;
  void endFrame() override;

  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  void drawQuad(const Texture* texture, const AffineTransform& transform, const SpriteQuad& quad) override;

  // The drawing buffer as it stands: the finished frame (in the page, when called in the same
  // browser task as the frame was drawn; in a window, what the driver keeps after presenting).
  bool readPixels(Image& out) override;

 protected:
  void flush() override;
  void endBatch() override { closeBatch(); }
  bool isOwnTarget(const Texture* texture) const override;
  void bindTarget(Texture* target) override;
  void clearTarget() override;
  void applyClip(const ClipRect* clip) override;

 private:
  friend class GlTexture;
  struct GlVertex {
    float x, y;  // output pixels, origin top-left
    unsigned char rgba[4];
    float u, v;
  };

  // A texture is about to be deleted: what was gathered with it is drawn first.
  void textureGoing(unsigned texture);
  // Ends the open batch; the run's batches are drawn by flush.
  void closeBatch();
  // A quad or mesh of the run (its corners, or its bounding box), kept to be hidden by a large
  // opaque quad drawn over it later in the run; `quad` for an upright quad, whose edges may be cut.
  void remember(const Vec2* corners, int count, std::size_t firstVertex, std::size_t vertexCount, bool quad,
                double area);
  // An opaque upright quad of the run covers this rectangle (output pixels): what the run drew
  // before wholly inside it is dropped, and an upright quad's edge it covers across is cut off.
  void hideUnder(float x0, float y0, float x1, float y1);
  // Moves the edge of a remembered quad (its corners whose x, or y, is `from`) to `to`, its
  // texture coordinates following.
  void moveEdge(std::size_t firstVertex, bool vertical, float from, float to);
  // The scissor a batch is drawn with, set on GL only when it changes.
  void setScissor(bool on, const ClipRect& clip);
  // The GL texture to draw `texture` with (the white one for none); 0 when it cannot be drawn
  // here (another renderer's, or the target being drawn into).
  unsigned glTextureOf(const Texture* texture);
  // Makes room for `vertexCount` more vertices in a batch of `texture` drawn with or without
  // blending, drawing what was gathered first when the batch cannot take them; the first of them.
  GlVertex* gather(unsigned texture, const Texture* owner, bool blend, int vertexCount, bool indexed);
  void setBlending(bool on);
  // A buffer of a frame's pool: each batch of a frame uploads into a buffer of its own, grown as
  // needed and written in place (no store made anew, nothing the driver must wait for: a buffer
  // is written again only in a later frame, once the one before is shown).
  struct StreamBuffer {
    unsigned name = 0;
    std::size_t capacity = 0;  // bytes
  };
  // Points the vertex attributes into the bound vertex buffer.
  static void pointAttributes();
  unsigned upload(std::vector<StreamBuffer>& pool, std::size_t& next, unsigned target, const void* data, std::size_t bytes);

  std::function<void()> present_;
  std::shared_ptr<GlShared> shared_;
  // The programs: texels tinted by the vertex colour, texels as they are, and a picture's colour
  // premultiplied as it becomes a texture.
  struct Program {
    unsigned name = 0;
    int sizeUniform = -1;
  };
  enum { kTint, kCopy, kPremultiply };
  Program programs_[3];
  int usedProgram_ = kTint;
  std::vector<StreamBuffer> vertexBuffers_;
  std::vector<StreamBuffer> indexBuffers_;  // the indices of meshes
  std::size_t nextVertexBuffer_ = 0;        // the first not yet used this frame
  std::size_t nextIndexBuffer_ = 0;
  unsigned quadIndexBuffer_ = 0;  // 0, 1, 2, 2, 1, 3 for every quad one draw call holds
  unsigned white_ = 0;            // 1 x 1 white texture for untextured triangles

  // The current target's design points to output pixels, and its size (set as it is bound).
  AffineTransform toOutput_;
  Vec2 outputSize_;
  // The texture drawn from last and its GL name, looked up once for a run of draws.
  const Texture* lastOwner_ = nullptr;
  unsigned lastTexture_ = 0;
  // What GL has bound now, so that nothing is set twice.
  unsigned boundTexture_ = 0;
  unsigned boundElements_ = 0;
  bool blending_ = true;

  // The run: its vertices (vertexCount_ of vertices_ in use) and the indices of its meshes, each
  // batch's counted from its first vertex.
  std::vector<GlVertex> vertices_;
  std::size_t vertexCount_ = 0;
  std::vector<unsigned short> indices_;
  struct Batch {
    unsigned texture;
    const Texture* owner;  // the Texture drawn by the batch, null for the untextured
    bool blend;
    std::size_t firstVertex, vertexCount;
    std::size_t firstIndex, indexCount;  // no indices: every four vertices are a quad
    int triangles;
    bool clipped;
    ClipRect clip;
    bool untinted;  // every vertex white and opaque: drawn by the copying program
  };
  std::vector<Batch> run_;  // the closed batches of the run
  // The open batch, from batchFirstVertex_ to vertexCount_; its indices once it holds a mesh.
  std::size_t batchFirstVertex_ = 0;
  std::size_t batchFirstIndex_ = 0;
  bool indexed_ = false;
  unsigned batchTexture_ = 0;
  const Texture* batchOwner_ = nullptr;
  bool batchBlend_ = true;
  bool batchUntinted_ = true;
  int batchTriangles_ = 0;
  // What the run drew that a later opaque quad may hide: bounding boxes in output pixels.
  struct Drawn {
    float x0, y0, x1, y1;  // what can show: the bounding box, within the clip
    float ox0, oy0, ox1, oy1;  // an upright quad's own rectangle (else unused)
    std::size_t firstVertex, vertexCount;  // vertexCount 0: hidden
    bool quad;  // an upright quad, whose edges may be cut
    bool blended;
    double meshArea;  // what a mesh (not a quad) fills
  };
  std::vector<Drawn> drawn_;
  // The clip of the draws to come (from applyClip), and the scissor GL has.
  bool clipped_ = false;
  ClipRect clip_{0, 0, 0, 0};
  bool scissorOn_ = false;
  ClipRect scissor_{0, 0, 0, 0};
  bool reportedForeign_ = false;
};

}  // namespace engine
