// Drawing through WebGL 1: one program, one streamed vertex buffer, batches by texture and clip.
#include "engine/render/WebGlRenderer.h"

#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

// What textures share with the renderer that made them, so that they free their GL objects only
// while it (and its context) lives.
struct WebGlShared {
  WebGlRenderer* renderer = nullptr;  // null once the renderer is gone
};

namespace {

// Batch indices are stored as unsigned short, so a full batch uses indices 0 to 65534, which all
// fit in 16 bits.
constexpr std::size_t kMaxBatchVertices = 65535;

// Maps top-left pixel coordinates to GL's -1..1 range. On a page 600 high, y = 0 gives 1 (the top)
// and y = 600 gives -1. With u_size.z = -1 the signs swap, so a target's top row lands on GL's row
// 0.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec3 u_size;  // output width, height in pixels; 1 for the page, -1 for a render target
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_Position = vec4(a_position.x / u_size.x * 2.0 - 1.0, u_size.z * (1.0 - a_position.y / u_size.y * 2.0), 0.0, 1.0);
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

// Untextured triangles use this shader too: they sample the white texture, so the product is the
// vertex colour alone.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// A failure is only logged and the shader is returned all the same, so the constructor goes on to
// attach and link it and logs the failed link as well.
unsigned compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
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

// Works on whichever texture is bound to GL_TEXTURE_2D, so bind first. WebGL 1 samples a texture
// whose sides are not powers of two only with clamped edges and a filter without mipmaps; GL's
// defaults are neither.
void setSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Whether the six indices draw an axis-aligned rectangle (four corners, two x and two y values).
bool isUprightRectangle(const Vertex* v, const int* six) {
  // x1 equal to x0 means that no second x value has been met yet, and likewise for y. The
  // comparison is exact, so a slightly turned rectangle shows a third value and is refused.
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
  // A shape with no width or no height never finds its second value and does not count as a
  // rectangle.
  return x1 != x0 && y1 != y0;
}

}  // namespace

WebGlTexture::WebGlTexture(std::shared_ptr<WebGlShared> shared, unsigned texture, unsigned framebuffer, int w, int h)
    : shared_(std::move(shared)), texture_(texture), framebuffer_(framebuffer), width_(w), height_(h) {
  countBytes(w, h);
}

WebGlTexture::~WebGlTexture() {
  // With the renderer gone its context may be gone too, so no GL call is made from here on.
  if (!shared_->renderer) return;
  // Triangles gathered with this texture are drawn before it goes.
  shared_->renderer->textureGoing(texture_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

WebGlRenderer::WebGlRenderer() : shared_(std::make_shared<WebGlShared>()) {
  // Textures hold this same shared object. It tells them whether the renderer still lives, and
  // drawTriangles and pushTarget compare it to recognise their own textures.
  shared_->renderer = this;
  program_ = glCreateProgram();
  const unsigned vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Locations bound here take effect only at linking, so these calls must come before
  // glLinkProgram. The numbers 0, 1 and 2 must match the glVertexAttribPointer calls below.
  glBindAttribLocation(program_, 0, "a_position");
  glBindAttribLocation(program_, 1, "a_color");
  glBindAttribLocation(program_, 2, "a_texCoord");
  glLinkProgram(program_);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) log("renderer: the WebGL program does not link");
  // An attached shader is only marked for deletion here; GL frees it once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  glUseProgram(program_);
  sizeUniform_ = glGetUniformLocation(program_, "u_size");
  // glUniform1i writes to the program in use, hence after glUseProgram. Unit 0 is the GL_TEXTURE0
  // that flush binds to.
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

  glGenBuffers(1, &buffer_);
  glGenBuffers(1, &indexBuffer_);
  // Both buffers stay bound from here on: flush uploads and draws without binding them again, and
  // glVertexAttribPointer records the array buffer bound when it is called. Code that binds
  // another buffer must restore these.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, x)));
  // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, rgba)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, u)));

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_);
  setSampling();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The desktop's blending: colour weighted by the source's alpha, alpha laid "over".
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Rows lie in memory without padding between them, on upload as well as on read-back.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The bottom layer stands for the page, with a null target. layers_ must never be empty, because
  // layers_.back() is used throughout without a check.
  layers_.push_back(Layer{});
  // Room for 1024 rectangles of four vertices and six indices before the vectors grow.
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

WebGlRenderer::~WebGlRenderer() {
  // Must be cleared so that textures outliving the renderer skip their GL calls.
  shared_->renderer = nullptr;
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &buffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteProgram(program_);
}

TexturePtr WebGlRenderer::createTexture(const Image& image) {
  // glTexImage2D reads four bytes a pixel from the data: a 64 x 32 picture needs 8192 bytes. The
  // cast makes the product a std::size_t rather than an int.
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    log("renderer: cannot make a texture of an empty picture");
    return nullptr;
  }
  // Must come before batchTexture_ is reset below, since flush binds whatever texture that field
  // names.
  flush();
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  setSampling();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // No generated texture is named 0, so the next draw starts a new batch and sets its owner
  // afresh.
  batchTexture_ = 0;
  return TexturePtr(new WebGlTexture(shared_, tex, 0, image.width, image.height));
}

TexturePtr WebGlRenderer::createRenderTarget(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) {
    log("renderer: bad render target size %dx%d", pixelWidth, pixelHeight);
    return nullptr;
  }
  // What was gathered goes to the current output first; the framebuffer binding and batchTexture_
  // both change below.
  flush();
  GLuint tex = 0, fbo = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  setSampling();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelWidth, pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log("renderer: cannot make a %dx%d render target", pixelWidth, pixelHeight);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    // The framebuffer just deleted was the bound one, so the current layer's output has to be
    // bound again.
    bindLayer();
    return nullptr;
  }
  // The scissor box limits glClear too, so a clip still in force would leave part of the new
  // target uncleared. bindLayer puts the clip back.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  batchTexture_ = 0;
  bindLayer();
  return TexturePtr(new WebGlTexture(shared_, tex, fbo, pixelWidth, pixelHeight));
}

// Only stores the values; GL learns of them in bindLayer. Call it before beginFrame, as
// Director::drawFrame does. Negative sizes become 0 and a scale that is not positive becomes 1.
void WebGlRenderer::setViewport(int pixelWidth, int pixelHeight, float scale, Vec2 visibleOrigin) {
  width_ = std::max(pixelWidth, 0);
  height_ = std::max(pixelHeight, 0);
  scale_ = scale > 0 ? scale : 1;
  origin_ = visibleOrigin;
}

int WebGlRenderer::outputWidth() const {
  const WebGlTexture* t = layers_.back().target;
  return t ? t->width_ : width_;
}

int WebGlRenderer::outputHeight() const {
  const WebGlTexture* t = layers_.back().target;
  return t ? t->height_ : height_;
}

// Brings GL in line with the top layer: framebuffer, viewport, size uniform and clip. Needed after
// each change of layers_, with the gathered triangles flushed beforehand.
void WebGlRenderer::bindLayer() {
  const WebGlTexture* t = layers_.back().target;
  glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer_ : 0);
  glViewport(0, 0, outputWidth(), outputHeight());
  // A target's rows are kept bottom-up by GL: drawn upside down, it reads the right way up.
  glUniform3f(sizeUniform_, static_cast<float>(std::max(outputWidth(), 1)), static_cast<float>(std::max(outputHeight(), 1)),
              t ? -1.0f : 1.0f);
  applyClip();
}

void WebGlRenderer::beginFrame(Color4B clear) {
  startFrameStats();
  if (layers_.size() != 1 || !layers_.back().clips.empty()) {
    log("renderer: a frame began with clips or targets still pushed");
    layers_.assign(1, Layer{});
  }
  // Triangles still gathered from before the frame are dropped, not drawn.
  vertices_.clear();
  indices_.clear();
  glUseProgram(program_);
  bindLayer();
  // The clear has to cover the whole output, whatever scissor box was left on.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  applyClip();
}

void WebGlRenderer::endFrame() {
  // Flushed before leftover layers are dropped, so the last triangles land in the target and clip
  // they were drawn for.
  flush();
  if (layers_.size() != 1 || !layers_.back().clips.empty()) {
    log("renderer: frame ended with clips or targets still pushed");
    layers_.assign(1, Layer{});
    bindLayer();
  }
  finishFrameStats();
}

// On the page, with origin (0, -80), scale 2 and height 1600, the point (10, 0) becomes (20,
// 1440). In a target one unit is one pixel and only y flips: with height 64, y = 10 becomes 54.
Vec2 WebGlRenderer::toPixels(Vec2 p) const {
  const WebGlTexture* target = layers_.back().target;
  if (target) return {p.x, static_cast<float>(target->height_) - p.y};
  return {(p.x - origin_.x) * scale_, static_cast<float>(height_) - (p.y - origin_.y) * scale_};
}

void WebGlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
  if (!vertices || vertexCount <= 0 || !indices || indexCount < 3 || clippedAway_) return;
  unsigned tex = white_;
  if (texture) {
    const auto* t = dynamic_cast<const WebGlTexture*>(texture);
    if (!t || t->shared_ != shared_) {
      if (!reportedForeign_) log("renderer: a texture made by another renderer was skipped");
      // Reported once per renderer, so that a texture drawn every frame does not fill the log.
      reportedForeign_ = true;
      return;
    }
    if (t == layers_.back().target) return;  // cannot draw a target into itself
    tex = t->texture_;
  }
  // Indices left over after the last whole triangle are ignored: of 8, 6 are used.
  const int usable = indexCount - indexCount % 3;
  // All indices are checked before anything is gathered, so a refused draw leaves the batch
  // untouched and the rectangle test below reads no vertex out of range.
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
  // With 65000 vertices gathered, a call with 600 more would make 65600, so the batch is drawn
  // first and the call starts a new one.
  if (tex != batchTexture_ || vertices_.size() + static_cast<std::size_t>(vertexCount) > kMaxBatchVertices) {
    flush();
    batchTexture_ = tex;
    batchOwner_ = texture;
  }
  // Taken after the possible flush, so it is 0 in a new batch. The caller's indices count from its
  // own first vertex: with base 8, index 2 is stored as 10.
  const std::size_t base = vertices_.size();
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    const Vec2 p = toPixels(v.position);
    vertices_.push_back(GlVertex{p.x, p.y, {v.color.r, v.color.g, v.color.b, v.color.a}, v.texCoord.x, v.texCoord.y});
  }
  // Upright rectangles (nearly every sprite) get whole-pixel edges, as the desktop draws them:
  // neighbours meet exactly and a picture at one point a pixel is copied texel for texel.
  for (int i = 0; i + 6 <= usable; i += 6) {
    if (!isUprightRectangle(vertices, indices + i)) continue;
    for (int k = 0; k < 6; ++k) {
      GlVertex& g = vertices_[base + static_cast<std::size_t>(indices[i + k])];
      g.x = std::round(g.x);
      g.y = std::round(g.y);
    }
  }
  for (int i = 0; i < usable; ++i) indices_.push_back(static_cast<unsigned short>(base + static_cast<std::size_t>(indices[i])));
}

// The flush still needs the texture, so this runs before it is deleted. GL may hand a deleted name
// out again; forgetting it keeps a new texture from joining the old batch under the old owner.
void WebGlRenderer::textureGoing(unsigned texture) {
  if (texture == batchTexture_) {
    flush();
    batchTexture_ = 0;
    batchOwner_ = nullptr;
  }
}

// Must run before any change to what the gathered triangles depend on: texture, clip, framebuffer
// or viewport. The batch texture is kept, so later draws with it carry on.
void WebGlRenderer::flush() {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(unsigned short)), indices_.data(),
               GL_STREAM_DRAW);
  // The null pointer is a byte offset: indices are read from the start of the bound index buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
  countDrawCall(batchOwner_, static_cast<int>(indices_.size() / 3));
  vertices_.clear();
  indices_.clear();
}

void WebGlRenderer::applyClip() {
  const auto& clips = layers_.back().clips;
  if (clips.empty()) {
    clippedAway_ = false;
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const ClipRect& c = clips.back();
  // GL's scissor box is left as it was for an empty clip; drawTriangles returns early instead.
  clippedAway_ = c.w <= 0 || c.h <= 0;
  if (clippedAway_) return;
  glEnable(GL_SCISSOR_TEST);
  // Scissor boxes count rows from the bottom of the buffer; a target is drawn upside down.
  const bool target = layers_.back().target != nullptr;
  // On a page 600 high, a clip with y = 100 and h = 50 starts at row 450 counted from the bottom.
  glScissor(c.x, target ? c.y : outputHeight() - (c.y + c.h), c.w, c.h);
}

void WebGlRenderer::pushClip(const Rect& rect) {
  flush();
  // The rectangle's corners in pixels; y flips, so the top edge comes from getMaxY.
  pushPixelClip(layers_.back().clips, toPixels({rect.getMinX(), rect.getMaxY()}),
                toPixels({rect.getMaxX(), rect.getMinY()}));
  applyClip();
}

void WebGlRenderer::popClip() {
  flush();
  if (popPixelClip(layers_.back().clips)) applyClip();
}

void WebGlRenderer::pushTarget(Texture* target) {
  flush();
  auto* t = dynamic_cast<WebGlTexture*>(target);
  if (!t || t->shared_ != shared_ || !t->framebuffer_) {
    log("renderer: pushTarget needs a render target made by this renderer");
    // Still push a level so the matching popTarget balances; drawing goes nowhere.
    layers_.push_back(Layer{});
    // The empty clip makes applyClip set clippedAway_, so drawTriangles returns at once on this
    // level.
    layers_.back().clips.push_back(ClipRect{0, 0, 0, 0});
    applyClip();
    return;
  }
  // The new layer starts without clips: those of the layer below do not cut the target and apply
  // again after popTarget. The target is cleared at each push, so its earlier picture is lost.
  layers_.push_back(Layer{t, {}});
  bindLayer();
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  applyClip();
}

void WebGlRenderer::popTarget() {
  // The target is still bound here, so its last triangles reach it before the layer goes.
  flush();
  if (layers_.size() <= 1) {
    log("renderer: popTarget without a target");
    return;
  }
  layers_.pop_back();
  bindLayer();
}

bool WebGlRenderer::readPixels(Image& out) {
  flush();
  if (layers_.size() != 1) {
    log("renderer: readPixels while a render target is pushed");
    return false;
  }
  if (width_ <= 0 || height_ <= 0) return false;
  Image img(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // GL's rows run bottom-up.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
  // stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* top = img.pixel(0, y);
    std::uint8_t* bottom = img.pixel(0, height_ - 1 - y);
    std::copy(top, top + row, swap.begin());
    std::copy(bottom, bottom + row, top);
    std::copy(swap.begin(), swap.end(), bottom);
  }
  out = std::move(img);
  return true;
}

}  // namespace engine
