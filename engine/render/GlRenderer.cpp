// Drawing through OpenGL ES 2: one program, one streamed vertex buffer, quads through one index
// buffer made once, batches by texture, blending and clip.
#include "engine/render/GlRenderer.h"

#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

// What textures share with the renderer that made them, so that they free their GL objects only
// while it (and its context) lives.
struct GlShared {
  GlRenderer* renderer = nullptr;  // null once the renderer is gone
};

namespace {

// Vertices of one batch: what 16-bit indices reach.
constexpr std::size_t kMaxBatchVertices = 65536;
// An opaque quad at least this large (output pixels) starts a batch without blending rather than
// join a blended one: blending it would cost more than the call it saves.
constexpr double kUnblendedBatchPixels = 4096;
// Pictures smaller than this (output pixels) are not worth hiding; an opaque quad at least this
// large hides what lies wholly under it.
constexpr double kHiddenPixels = 1024;
constexpr double kOccluderPixels = 16384;
// Pictures up to this many pixels are premultiplied on the thread that makes their texture;
// larger ones by GL, whose framebuffer switch costs more than a small picture's loop.
constexpr std::size_t kPremultipliedHere = 256 * 256;
// Quads of one draw call: a larger batch is drawn in several.
constexpr std::size_t kDrawQuads = 2048;
// A quad's two triangles among its corners: bottom-left, bottom-right, top-left, top-right.
constexpr unsigned short kQuadCorners[6] = {0, 1, 2, 2, 1, 3};

// GLSL ES 1.00, which desktop GL 2.1's GLSL 1.20 also compiles (precision only where GL ES asks).
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec3 u_size;  // output width, height in pixels; 1 for the output, -1 for a render target
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_Position = vec4(a_position.x / u_size.x * 2.0 - 1.0, u_size.z * (1.0 - a_position.y / u_size.y * 2.0), 0.0, 1.0);
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);  // textures hold premultiplied colour
  v_texCoord = a_texCoord;
}
)";

// What every fragment shader begins with.
const char* const kFragmentHead = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
)";
// Texels tinted by the vertex colour; and texels as they are, for pictures drawn untinted, which
// software GL draws by a much faster path (unblended ones fastest).
const char* const kTintShader = R"(
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";
const char* const kCopyShader = R"(
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";
// A picture's straight colour made premultiplied, once, as it becomes a texture.
const char* const kPremultiplyShader = R"(
void main() {
  vec4 t = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(t.rgb * t.a, t.a);
}
)";

// A shader of the head (may be empty) and the body.
unsigned compile(GLenum kind, const char* head, const char* body) {
  const GLuint shader = glCreateShader(kind);
  const char* const sources[2] = {head, body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[512] = {0};
    glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
    log("renderer: shader does not compile: %s", text);
  }
  return shader;
}

void setSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A texture of w x h texels and a framebuffer that draws into it, both left bound; false when GL
// cannot draw into it (both are made all the same).
bool makeDrawable(int w, int h, GLuint& tex, GLuint& fbo) {
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  setSampling();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Whether the six indices draw an axis-aligned rectangle (four corners, two x and two y values).
bool isUprightRectangle(const Vertex* v, const int* six) {
  const float x0 = v[six[0]].position.x, y0 = v[six[0]].position.y;
  float x1 = x0, y1 = y0;
  for (int k = 1; k < 6; ++k) {
    const Vec2 p = v[six[k]].position;
    if (p.x != x0) {
      if (x1 != x0 && p.x != x1) return false;
      x1 = p.x;
    }
    if (p.y != y0) {
      if (y1 != y0 && p.y != y1) return false;
      y1 = p.y;
    }
  }
  return x1 != x0 && y1 != y0;
}

// std::round (half away from zero) without the library call: exact for every float that can be a
// pixel position (below 2^23, where x minus its truncation is exact).
float roundPixel(float x) {
  if (!(std::abs(x) < 8388608.0f)) return x;
  float r = static_cast<float>(static_cast<int>(x));
  const float rest = x - r;
  if (rest >= 0.5f) r += 1;
  if (rest <= -0.5f) r -= 1;
  return r;
}

// The indices of a lone quad as every node draws it: bottom-left, bottom-right, top-left,
// top-right.
bool isQuadPattern(const int* i) { return std::equal(i, i + 6, std::begin(kQuadCorners)); }

}  // namespace

GlTexture::GlTexture(std::shared_ptr<GlShared> shared, unsigned texture, unsigned framebuffer, int w, int h)
    : shared_(std::move(shared)), texture_(texture), framebuffer_(framebuffer), width_(w), height_(h) {
  countBytes(w, h);
}

GlTexture::~GlTexture() {
  if (!shared_->renderer) return;
  // Triangles gathered with this texture are drawn before it goes.
  shared_->renderer->textureGoing(texture_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

GlRenderer::GlRenderer(std::function<void()> present) : present_(std::move(present)), shared_(std::make_shared<GlShared>()) {
  shared_->renderer = this;
  for (Program& p : programs_) {
    p.name = glCreateProgram();
    const unsigned vs = compile(GL_VERTEX_SHADER, "", kVertexShader);
    const char* const sources[] = {kTintShader, kCopyShader, kPremultiplyShader};
    const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragmentHead, sources[&p - programs_]);
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glBindAttribLocation(p.name, 0, "a_position");
    glBindAttribLocation(p.name, 1, "a_color");
    glBindAttribLocation(p.name, 2, "a_texCoord");
    glLinkProgram(p.name);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok) log("renderer: a GL program does not link");
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(p.name);
    p.sizeUniform = glGetUniformLocation(p.name, "u_size");
    glUniform1i(glGetUniformLocation(p.name, "u_texture"), 0);
  }
  glUseProgram(programs_[kTint].name);
  usedProgram_ = kTint;

  glGenBuffers(1, &quadIndexBuffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);

  // Every quad's two triangles, made once: a draw of quads sends its vertices alone.
  std::vector<unsigned short> quads(kDrawQuads * 6);
  for (std::size_t q = 0; q < kDrawQuads; ++q)
    for (std::size_t k = 0; k < 6; ++k) quads[q * 6 + k] = static_cast<unsigned short>(q * 4 + kQuadCorners[k]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(unsigned short)), quads.data(),
               GL_STATIC_DRAW);
  boundElements_ = quadIndexBuffer_;

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_);
  setSampling();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  boundTexture_ = white_;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  blending_ = true;
  // Premultiplied colour laid "over": the straight-alpha blending of the headless pictures, with
  // edges filtered as they should be.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  vertices_.resize(4096);
  indices_.reserve(6144);
}

GlRenderer::~GlRenderer() {
  shared_->renderer = nullptr;
  glDeleteTextures(1, &white_);
  for (const auto* pool : {&vertexBuffers_, &indexBuffers_})
    for (const StreamBuffer& b : *pool) glDeleteBuffers(1, &b.name);
  glDeleteBuffers(1, &quadIndexBuffer_);
  for (const Program& p : programs_) glDeleteProgram(p.name);
}

TexturePtr GlRenderer::createTexture(const Image& image) {
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    log("renderer: cannot make a texture of an empty picture");
    return nullptr;
  }
  flush();
  const int w = image.width, h = image.height;
  const bool small = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) <= kPremultipliedHere;
  if (image.premultiplied || small) {
    // A picture premultiplied where it was decoded is uploaded as it is; a small straight one (a
    // label's text, made anew as it changes) is premultiplied here.
    Image copy;
    if (!image.premultiplied) {
      copy.width = w;
      copy.height = h;
      copy.pixels.assign(image.pixels.begin(), image.pixels.begin() + static_cast<std::ptrdiff_t>(w) * h * 4);
      copy.premultiply();
    }
    const Image& ready = image.premultiplied ? image : copy;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    boundTexture_ = tex;
    setSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, ready.pixels.data());
    return TexturePtr(new GlTexture(shared_, tex, 0, w, h));
  }
  // A large straight one is uploaded as it is, then drawn texel for texel into the texture
  // premultiplied: GL does the work (with software GL, on its own threads), not this thread.
  GLuint straight = 0, tex = 0, fbo = 0;
  glGenTextures(1, &straight);
  glBindTexture(GL_TEXTURE_2D, straight);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  const bool complete = makeDrawable(w, h, tex, fbo);
  if (complete) {
    glViewport(0, 0, w, h);
    glUseProgram(programs_[kPremultiply].name);
    glUniform3f(programs_[kPremultiply].sizeUniform, static_cast<float>(w), static_cast<float>(h), -1.0f);
    setBlending(false);
    setScissor(false, ClipRect{0, 0, 0, 0});
    glBindTexture(GL_TEXTURE_2D, straight);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const GlVertex whole[4] = {{0, fh, {255, 255, 255, 255}, 0, 1}, {fw, fh, {255, 255, 255, 255}, 1, 1},
                               {0, 0, {255, 255, 255, 255}, 0, 0}, {fw, 0, {255, 255, 255, 255}, 1, 0}};
    upload(vertexBuffers_, nextVertexBuffer_, GL_ARRAY_BUFFER, whole, sizeof whole);
    pointAttributes();
    if (boundElements_ != quadIndexBuffer_) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
      boundElements_ = quadIndexBuffer_;
    }
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glUseProgram(programs_[usedProgram_].name);
  } else {
    // Without a framebuffer the picture is taken as it is: straight colour, edges a little dark.
    log("renderer: cannot premultiply a %dx%d texture; it is drawn as it is", w, h);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  }
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &straight);
  boundTexture_ = 0;
  rebindLayer();
  return TexturePtr(new GlTexture(shared_, tex, 0, w, h));
}

TexturePtr GlRenderer::createRenderTarget(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) {
    log("renderer: bad render target size %dx%d", pixelWidth, pixelHeight);
    return nullptr;
  }
  flush();
  GLuint tex = 0, fbo = 0;
  const bool complete = makeDrawable(pixelWidth, pixelHeight, tex, fbo);
  boundTexture_ = tex;
  if (complete) {
    setScissor(false, ClipRect{0, 0, 0, 0});
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  } else {
    log("renderer: cannot make a %dx%d render target", pixelWidth, pixelHeight);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    boundTexture_ = 0;
  }
  rebindLayer();
  if (!complete) return nullptr;
  return TexturePtr(new GlTexture(shared_, tex, fbo, pixelWidth, pixelHeight));
}

bool GlRenderer::isOwnTarget(const Texture* texture) const {
  const auto* t = dynamic_cast<const GlTexture*>(texture);
  return t && t->shared_ == shared_ && t->framebuffer_;
}

void GlRenderer::bindTarget(Texture* target) {
  const auto* t = static_cast<const GlTexture*>(target);
  toOutput_ = pixelTransform();
  scissor_ = ClipRect{-1, -1, -1, -1};  // counted from another buffer's bottom: set anew
  outputSize_ = Vec2(static_cast<float>(outputWidth()), static_cast<float>(outputHeight()));
  lastOwner_ = nullptr;  // the target may be the texture last drawn from
  glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer_ : 0);
  glViewport(0, 0, outputWidth(), outputHeight());
  // A target's rows are kept bottom-up by GL: drawn upside down, it reads the right way up.
  for (const Program& p : programs_) {
    glUseProgram(p.name);
    glUniform3f(p.sizeUniform, static_cast<float>(std::max(outputWidth(), 1)), static_cast<float>(std::max(outputHeight(), 1)),
                t ? -1.0f : 1.0f);
  }
  glUseProgram(programs_[usedProgram_].name);
}

void GlRenderer::clearTarget() {
  setScissor(false, ClipRect{0, 0, 0, 0});
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::applyClip(const ClipRect* c) {
  // The draws to come take it; what was gathered before keeps its own (endBatch).
  clipped_ = c != nullptr;
  if (c) clip_ = *c;
}

void GlRenderer::setScissor(bool on, const ClipRect& c) {
  if (on != scissorOn_) {
    if (on) {
      glEnable(GL_SCISSOR_TEST);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    scissorOn_ = on;
  }
  if (!on || (c.x == scissor_.x && c.y == scissor_.y && c.w == scissor_.w && c.h == scissor_.h)) return;
  // Scissor boxes count rows from the bottom of the buffer; a target is drawn upside down.
  glScissor(c.x, currentTarget() ? c.y : outputHeight() - (c.y + c.h), c.w, c.h);
  scissor_ = c;
}

void GlRenderer::beginFrame(Color4B clear) {
  startFrameStats();
  vertexCount_ = 0;
  indices_.clear();
  run_.clear();
  drawn_.clear();
  batchFirstVertex_ = batchFirstIndex_ = 0;
  indexed_ = false;
  batchTriangles_ = 0;
  nextVertexBuffer_ = nextIndexBuffer_ = 0;
  resetLayers("a frame began");
  rebindLayer();  // the output, unclipped
  setScissor(false, ClipRect{0, 0, 0, 0});
  glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::endFrame() {
  flush();
  resetLayers("a frame ended");
  finishFrameStats();
  if (present_) present_();
}

unsigned GlRenderer::glTextureOf(const Texture* texture) {
  if (!texture) return white_;
  const auto* t = dynamic_cast<const GlTexture*>(texture);
  if (!t || t->shared_ != shared_) {
    if (!reportedForeign_) log("renderer: a texture made by another renderer was skipped");
    reportedForeign_ = true;
    return 0;
  }
  if (t == currentTarget()) return 0;  // cannot draw a target into itself
  return t->texture_;
}

void GlRenderer::closeBatch() {
  if (vertexCount_ > batchFirstVertex_) {
    run_.push_back(Batch{batchTexture_, batchOwner_, batchBlend_, batchFirstVertex_, vertexCount_ - batchFirstVertex_,
                         batchFirstIndex_, indexed_ ? indices_.size() - batchFirstIndex_ : 0, batchTriangles_, clipped_,
                         clip_, batchUntinted_});
  }
  batchFirstVertex_ = vertexCount_;
  batchFirstIndex_ = indices_.size();
  indexed_ = false;
  batchTriangles_ = 0;
  batchUntinted_ = true;
}

GlRenderer::GlVertex* GlRenderer::gather(unsigned texture, const Texture* owner, bool blend, int vertexCount, bool indexed) {
  const bool full = vertexCount_ - batchFirstVertex_ + static_cast<std::size_t>(vertexCount) > kMaxBatchVertices;
  if (texture != batchTexture_ || blend != batchBlend_ || full) {
    closeBatch();
    batchTexture_ = texture;
    batchOwner_ = owner;
    batchBlend_ = blend;
  }
  if (indexed && !indexed_) {
    // The quads gathered so far get their indices written out.
    for (std::size_t q = 0; q < (vertexCount_ - batchFirstVertex_) / 4; ++q)
      for (const unsigned short k : kQuadCorners) indices_.push_back(static_cast<unsigned short>(q * 4 + k));
    indexed_ = true;
  }
  if (vertexCount_ + static_cast<std::size_t>(vertexCount) > vertices_.size())
    vertices_.resize(std::max(vertices_.size() * 2, vertexCount_ + static_cast<std::size_t>(vertexCount)));
  GlVertex* at = vertices_.data() + vertexCount_;
  vertexCount_ += static_cast<std::size_t>(vertexCount);
  return at;
}

void GlRenderer::drawQuad(const Texture* texture, const AffineTransform& transform, const SpriteQuad& q) {
  if (clippedAway()) return;
  const unsigned tex = texture == lastOwner_ ? lastTexture_ : glTextureOf(texture);
  if (!tex) return;
  lastOwner_ = texture;
  lastTexture_ = tex;
  // Design points straight to output pixels: one transform a corner.
  const AffineTransform m = toOutput_ * transform;
  Vec2 p[4] = {m.apply({q.x0, q.y0}), m.apply({q.x1, q.y0}), m.apply({q.x0, q.y1}), m.apply({q.x1, q.y1})};
  const bool upright = (m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0);
  double area;
  if (upright) {
    // Whole-pixel edges, as the headless pictures draw them: neighbours meet exactly and a
    // picture at one point a pixel is copied texel for texel.
    for (Vec2& c : p) c = {roundPixel(c.x), roundPixel(c.y)};
    const float w = outputSize_.x, h = outputSize_.y;
    const float x0 = std::clamp(std::min(p[0].x, p[3].x), 0.f, w), x1 = std::clamp(std::max(p[0].x, p[3].x), 0.f, w);
    const float y0 = std::clamp(std::min(p[0].y, p[3].y), 0.f, h), y1 = std::clamp(std::max(p[0].y, p[3].y), 0.f, h);
    area = static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
  } else {
    area = std::abs(static_cast<double>((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x)));
  }
  const bool opaque = q.opaque && q.color.a == 255;
  if (opaque && upright && area >= kOccluderPixels) {
    float x0 = std::min(p[0].x, p[3].x), y0 = std::min(p[0].y, p[3].y), x1 = std::max(p[0].x, p[3].x), y1 = std::max(p[0].y, p[3].y);
    if (clipped_) {
      x0 = std::max(x0, static_cast<float>(clip_.x));
      y0 = std::max(y0, static_cast<float>(clip_.y));
      x1 = std::min(x1, static_cast<float>(clip_.x + clip_.w));
      y1 = std::min(y1, static_cast<float>(clip_.y + clip_.h));
    }
    if (x1 > x0 && y1 > y0) hideUnder(x0, y0, x1, y1);
  }
  // A small opaque quad may join a blended batch of its texture (blending it gives the same
  // pixels); a large one starts an unblended batch.
  const bool blend = !opaque || (batchBlend_ && tex == batchTexture_ && area < kUnblendedBatchPixels);
  GlVertex* v = gather(tex, texture, blend, 4, false);
  batchUntinted_ = batchUntinted_ && q.color.r == 255 && q.color.g == 255 && q.color.b == 255 && q.color.a == 255;
  const unsigned char rgba[4] = {q.color.r, q.color.g, q.color.b, q.color.a};
  v[0] = GlVertex{p[0].x, p[0].y, {rgba[0], rgba[1], rgba[2], rgba[3]}, q.uLeft, q.vBottom};
  v[1] = GlVertex{p[1].x, p[1].y, {rgba[0], rgba[1], rgba[2], rgba[3]}, q.uRight, q.vBottom};
  v[2] = GlVertex{p[2].x, p[2].y, {rgba[0], rgba[1], rgba[2], rgba[3]}, q.uLeft, q.vTop};
  v[3] = GlVertex{p[3].x, p[3].y, {rgba[0], rgba[1], rgba[2], rgba[3]}, q.uRight, q.vTop};
  const auto first = static_cast<std::size_t>(v - vertices_.data());
  if (indexed_) {
    const auto base = static_cast<unsigned short>(first - batchFirstVertex_);
    for (const unsigned short k : kQuadCorners) indices_.push_back(static_cast<unsigned short>(base + k));
  }
  batchTriangles_ += 2;
  countFill(area, batchBlend_);
  if (area >= kHiddenPixels) remember(p, 4, first, 4, upright, area);
}

void GlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
  if (!vertices || vertexCount <= 0 || !indices || indexCount < 3 || clippedAway()) return;
  const unsigned tex = glTextureOf(texture);
  if (!tex) return;
  const int usable = indexCount - indexCount % 3;
  for (int i = 0; i < usable; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) {
      log("renderer: draw skipped: index %d is outside the %d vertices", indices[i], vertexCount);
      return;
    }
  }
  if (static_cast<std::size_t>(vertexCount) > kMaxBatchVertices) {
    log("renderer: draw skipped: %d vertices in one call", vertexCount);
    return;
  }
  // A lone quad in the order every node draws one needs no indices of its own.
  const bool quad = vertexCount == 4 && usable == 6 && isQuadPattern(indices);
  GlVertex* out = gather(tex, texture, true, vertexCount, !quad);
  batchUntinted_ = false;
  const auto first = static_cast<std::size_t>(out - vertices_.data());
  const std::size_t base = first - batchFirstVertex_;
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    const Vec2 p = toPixels(v.position);
    out[i] = GlVertex{p.x, p.y, {v.color.r, v.color.g, v.color.b, v.color.a}, v.texCoord.x, v.texCoord.y};
  }
  // Upright rectangles (nearly every sprite) get whole-pixel edges, as the headless pictures draw
  // them: neighbours meet exactly and a picture at one point a pixel is copied texel for texel.
  double area = 0;
  for (int i = 0; i + 6 <= usable; i += 6) {
    if (!isUprightRectangle(vertices, indices + i)) continue;
    for (int k = 0; k < 6; ++k) {
      GlVertex& g = out[indices[i + k]];
      g.x = roundPixel(g.x);
      g.y = roundPixel(g.y);
    }
  }
  for (int i = 0; i < usable; i += 3) {
    const GlVertex &a = out[indices[i]], &b = out[indices[i + 1]], &c = out[indices[i + 2]];
    area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x))) / 2;
  }
  if (!quad)
    for (int i = 0; i < usable; ++i) indices_.push_back(static_cast<unsigned short>(base + static_cast<std::size_t>(indices[i])));
  else if (indexed_)
    for (const unsigned short k : kQuadCorners) indices_.push_back(static_cast<unsigned short>(base + k));
  batchTriangles_ += usable / 3;
  countFill(area, true);
  if (area >= kHiddenPixels) {
    float x0 = out[0].x, y0 = out[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < vertexCount; ++i) {
      x0 = std::min(x0, out[i].x);
      x1 = std::max(x1, out[i].x);
      y0 = std::min(y0, out[i].y);
      y1 = std::max(y1, out[i].y);
    }
    const Vec2 box[2] = {{x0, y0}, {x1, y1}};
    remember(box, 2, first, static_cast<std::size_t>(vertexCount), false, area);
  }
}

void GlRenderer::remember(const Vec2* corners, int count, std::size_t firstVertex, std::size_t vertexCount, bool quad,
                          double area) {
  Drawn d{};
  d.ox0 = d.ox1 = corners[0].x;
  d.oy0 = d.oy1 = corners[0].y;
  for (int i = 1; i < count; ++i) {
    d.ox0 = std::min(d.ox0, corners[i].x);
    d.ox1 = std::max(d.ox1, corners[i].x);
    d.oy0 = std::min(d.oy0, corners[i].y);
    d.oy1 = std::max(d.oy1, corners[i].y);
  }
  d.x0 = d.ox0, d.y0 = d.oy0, d.x1 = d.ox1, d.y1 = d.oy1;
  if (clipped_) {
    d.x0 = std::max(d.x0, static_cast<float>(clip_.x));
    d.y0 = std::max(d.y0, static_cast<float>(clip_.y));
    d.x1 = std::min(d.x1, static_cast<float>(clip_.x + clip_.w));
    d.y1 = std::min(d.y1, static_cast<float>(clip_.y + clip_.h));
  }
  d.firstVertex = firstVertex;
  d.vertexCount = vertexCount;
  d.quad = quad && vertexCount == 4;
  d.blended = batchBlend_;
  d.meshArea = area;
  drawn_.push_back(d);
}

namespace {
// Output pixels of a rectangle that lie on the output.
double shownArea(float x0, float y0, float x1, float y1, float w, float h) {
  const float cx0 = std::clamp(x0, 0.f, w), cx1 = std::clamp(x1, 0.f, w), cy0 = std::clamp(y0, 0.f, h), cy1 = std::clamp(y1, 0.f, h);
  return static_cast<double>(std::max(cx1 - cx0, 0.f)) * static_cast<double>(std::max(cy1 - cy0, 0.f));
}
}  // namespace

void GlRenderer::moveEdge(std::size_t first, bool vertical, float from, float to) {
  GlVertex* v = vertices_.data() + first;
  for (int i = 0; i < 4; ++i) {
    const float at = vertical ? v[i].x : v[i].y;
    if (at != from) continue;
    // Its partner across the quad: the corner on the other edge in line with it.
    for (int j = 0; j < 4; ++j) {
      const bool inLine = vertical ? v[j].y == v[i].y : v[j].x == v[i].x;
      const float other = vertical ? v[j].x : v[j].y;
      if (j == i || !inLine || other == from) continue;
      const float t = (to - from) / (other - from);
      v[i].u += (v[j].u - v[i].u) * t;
      v[i].v += (v[j].v - v[i].v) * t;
      break;
    }
  }
  for (int i = 0; i < 4; ++i) {
    float& at = vertical ? v[i].x : v[i].y;
    if (at == from) at = to;
  }
}

void GlRenderer::hideUnder(float x0, float y0, float x1, float y1) {
  // The quad's whole-pixel rectangle covers every pixel whose centre lies in it, opaquely: what
  // lies wholly inside it never shows. Its vertices collapse to a point, which fills nothing.
  const float w = outputSize_.x, h = outputSize_.y;
  for (Drawn& d : drawn_) {
    if (d.vertexCount == 0) continue;
    if (d.x0 >= x0 && d.y0 >= y0 && d.x1 <= x1 && d.y1 <= y1) {
      const GlVertex point = vertices_[d.firstVertex];
      for (std::size_t i = 0; i < d.vertexCount; ++i) {
        vertices_[d.firstVertex + i].x = point.x;
        vertices_[d.firstVertex + i].y = point.y;
      }
      countFill(-(d.quad ? shownArea(d.ox0, d.oy0, d.ox1, d.oy1, w, h) : d.meshArea), d.blended);
      d.vertexCount = 0;
      continue;
    }
    if (!d.quad) continue;
    // An edge band of the quad under the rectangle, across the quad's whole width (or height).
    const double before = shownArea(d.ox0, d.oy0, d.ox1, d.oy1, w, h);
    if (x0 <= d.ox0 && x1 >= d.ox1) {
      if (y0 <= d.oy0 && y1 > d.oy0 && y1 < d.oy1) {
        moveEdge(d.firstVertex, false, d.oy0, y1);
        d.oy0 = d.y0 = std::max(d.y0, y1);
      } else if (y1 >= d.oy1 && y0 < d.oy1 && y0 > d.oy0) {
        moveEdge(d.firstVertex, false, d.oy1, y0);
        d.oy1 = d.y1 = std::min(d.y1, y0);
      }
    } else if (y0 <= d.oy0 && y1 >= d.oy1) {
      if (x0 <= d.ox0 && x1 > d.ox0 && x1 < d.ox1) {
        moveEdge(d.firstVertex, true, d.ox0, x1);
        d.ox0 = d.x0 = std::max(d.x0, x1);
      } else if (x1 >= d.ox1 && x0 < d.ox1 && x0 > d.ox0) {
        moveEdge(d.firstVertex, true, d.ox1, x0);
        d.ox1 = d.x1 = std::min(d.x1, x0);
      }
    }
    countFill(shownArea(d.ox0, d.oy0, d.ox1, d.oy1, w, h) - before, d.blended);
  }
}

void GlRenderer::textureGoing(unsigned texture) {
  const bool inRun = texture == batchTexture_ ||
                     std::any_of(run_.begin(), run_.end(), [texture](const Batch& b) { return b.texture == texture; });
  if (inRun) {
    flush();
    batchTexture_ = 0;
    batchOwner_ = nullptr;
  }
  if (texture == boundTexture_) boundTexture_ = 0;
  if (texture == lastTexture_) lastOwner_ = nullptr;
}

void GlRenderer::setBlending(bool on) {
  if (on == blending_) return;
  if (on) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  blending_ = on;
}

void GlRenderer::pointAttributes() {
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, x)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, rgba)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, u)));
}

unsigned GlRenderer::upload(std::vector<StreamBuffer>& pool, std::size_t& next, unsigned target, const void* data,
                            std::size_t bytes) {
  if (next == pool.size()) {
    pool.push_back(StreamBuffer{});
    glGenBuffers(1, &pool.back().name);
  }
  StreamBuffer& b = pool[next++];
  glBindBuffer(target, b.name);
  if (bytes > b.capacity) {
    b.capacity = std::max(bytes, std::max<std::size_t>(b.capacity * 2, 4096));
    glBufferData(target, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  return b.name;
}

void GlRenderer::flush() {
  closeBatch();
  for (const Batch& b : run_) {
    if (boundTexture_ != b.texture) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      boundTexture_ = b.texture;
    }
    setBlending(b.blend);
    setScissor(b.clipped, b.clip);
    const int program = b.untinted ? kCopy : kTint;
    if (program != usedProgram_) {
      glUseProgram(programs_[program].name);
      usedProgram_ = program;
    }
    const GlVertex* first = vertices_.data() + b.firstVertex;
    if (b.indexCount > 0) {
      upload(vertexBuffers_, nextVertexBuffer_, GL_ARRAY_BUFFER, first, b.vertexCount * sizeof(GlVertex));
      pointAttributes();
      boundElements_ = upload(indexBuffers_, nextIndexBuffer_, GL_ELEMENT_ARRAY_BUFFER, indices_.data() + b.firstIndex,
                              b.indexCount * sizeof(unsigned short));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT, nullptr);
    } else {
      if (boundElements_ != quadIndexBuffer_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
        boundElements_ = quadIndexBuffer_;
      }
      // Many quads go in buffers of kDrawQuads each: a driver may shade every vertex a bound
      // buffer holds (software GL does, into memory it makes and frees every draw).
      for (std::size_t at = 0; at < b.vertexCount; at += kDrawQuads * 4) {
        const std::size_t n = std::min(kDrawQuads * 4, b.vertexCount - at);
        upload(vertexBuffers_, nextVertexBuffer_, GL_ARRAY_BUFFER, first + at, n * sizeof(GlVertex));
        pointAttributes();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
      }
    }
    countDrawCall(b.owner, b.triangles);
  }
  run_.clear();
  drawn_.clear();
  vertexCount_ = 0;
  indices_.clear();
  batchFirstVertex_ = 0;
  batchFirstIndex_ = 0;
}

bool GlRenderer::readPixels(Image& out) {
  flush();
  if (currentTarget()) {
    log("renderer: readPixels while a render target is pushed");
    return false;
  }
  const int width = viewportWidth(), height = viewportHeight();
  if (width <= 0 || height <= 0) return false;
  Image img(width, height);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // GL's rows run bottom-up.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = img.pixel(0, y);
    std::uint8_t* bottom = img.pixel(0, height - 1 - y);
    std::copy(top, top + row, swap.begin());
    std::copy(bottom, bottom + row, top);
    std::copy(swap.begin(), swap.end(), bottom);
  }
  out = std::move(img);
  return true;
}

}  // namespace engine
