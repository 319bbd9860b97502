// Drawing with SDL_RenderGeometry, clipping, render targets and reading the frame back.
#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace engine {

struct SdlRenderer::Scratch {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

struct SdlTextureRegistry {
  SDL_Renderer* renderer = nullptr;  // null once the renderer is gone
  std::set<SdlTexture*> live;
};

SdlTexture::SdlTexture(std::shared_ptr<SdlTextureRegistry> registry, SDL_Texture* texture, int w, int h, bool target)
    : registry_(std::move(registry)), texture_(texture), width_(w), height_(h), target_(target) {
  // The set holds plain pointers and owns nothing; the destructor must take the entry out again,
  // or the renderer's destructor would follow a dangling one.
  registry_->live.insert(this);
}

SdlTexture::~SdlTexture() {
  if (registry_->renderer && texture_) SDL_DestroyTexture(texture_);
  registry_->live.erase(this);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, nullptr) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownedSurface)
    : renderer_(renderer), ownedSurface_(ownedSurface), registry_(std::make_shared<SdlTextureRegistry>()), scratch_(std::make_unique<Scratch>()) {
  registry_->renderer = renderer_;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) width_ = height_ = 0;
  layers_.push_back(Layer{});
}

// Makes a software renderer that draws into a surface in memory. The new object takes over both;
// if the renderer cannot be made, the surface is freed here because nothing else holds it yet.
std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) {
    log("offscreen renderer: bad size %dx%d", pixelWidth, pixelHeight);
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("offscreen renderer: cannot make a %dx%d surface: %s", pixelWidth, pixelHeight, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log("offscreen renderer: cannot make a software renderer: %s", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
  // Textures still held elsewhere outlive us; free their SDL side now, while the renderer exists.
  for (SdlTexture* t : registry_->live) {
    if (t->texture_) SDL_DestroyTexture(t->texture_);
    t->texture_ = nullptr;
  }
  registry_->renderer = nullptr;
  if (ownedSurface_) {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(ownedSurface_);
  }
}

TexturePtr SdlRenderer::createTexture(const Image& image) {
  // The cast to size_t comes first, so the byte count is computed in that type rather than in int.
  // A 100x50 picture needs 20000 bytes.
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    log("renderer: cannot make a texture of an empty picture");
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!tex) {
    log("renderer: cannot make a %dx%d texture: %s", image.width, image.height, SDL_GetError());
    return nullptr;
  }
  // The last argument is the length of a row in bytes: four per pixel, so 400 for a picture 100
  // pixels wide.
  SDL_UpdateTexture(tex, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Scaled sprites are smoothed rather than drawn with stair-stepped edges.
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return TexturePtr(new SdlTexture(registry_, tex, image.width, image.height, false));
}

TexturePtr SdlRenderer::createRenderTarget(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) {
    log("renderer: bad render target size %dx%d", pixelWidth, pixelHeight);
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pixelWidth, pixelHeight);
  if (!tex) {
    log("renderer: cannot make a %dx%d render target: %s", pixelWidth, pixelHeight, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  // Initially transparent.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, tex);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  applyClip();
  return TexturePtr(new SdlTexture(registry_, tex, pixelWidth, pixelHeight, true));
}

// A scale of 0 or less becomes 1. Positions are converted when drawTriangles is called, so
// triangles already held keep the old mapping.
void SdlRenderer::setViewport(int pixelWidth, int pixelHeight, float scale, Vec2 visibleOrigin) {
  width_ = std::max(pixelWidth, 0);
  height_ = std::max(pixelHeight, 0);
  scale_ = scale > 0 ? scale : 1;
  origin_ = visibleOrigin;
}

void SdlRenderer::beginFrame(Color4B clear) {
  drawCalls_ = 0;
  triangles_ = 0;
  if (layers_.size() != 1 || !layers_.back().clips.empty()) {
    log("renderer: a frame began with clips or targets still pushed");
    layers_.assign(1, Layer{});
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clippedAway_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
  if (layers_.size() != 1 || !layers_.back().clips.empty()) {
    log("renderer: frame ended with clips or targets still pushed");
    layers_.assign(1, Layer{});
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clippedAway_ = false;
  }
  SDL_RenderPresent(renderer_);
}

// Turns a point with y up into a pixel with y down. On an output 640 high with scale 2 and origin
// (0, 0), (10, 20) becomes (20, 600). In a target 64 high it becomes (10, 44), as scale and origin
// do not apply there.
Vec2 SdlRenderer::toPixels(Vec2 p) const {
  const SdlTexture* target = layers_.back().target;
  if (target) return {p.x, static_cast<float>(target->pixelHeight()) - p.y};
  return {(p.x - origin_.x) * scale_, static_cast<float>(height_) - (p.y - origin_.y) * scale_};
}

// The cast gives null for a null pointer or another class of texture. Comparing registries then
// tells this renderer's textures from those of another SdlRenderer.
bool SdlRenderer::ownsTexture(const Texture* texture) const {
  const auto* t = dynamic_cast<const SdlTexture*>(texture);
  return t && t->registry_ == registry_ && t->texture_;
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  if (!vertices || vertexCount <= 0 || !indices || indexCount < 3 || clippedAway_) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    if (!ownsTexture(texture)) {
      if (!reportedForeign_) log("renderer: a texture made by another renderer was skipped");
      reportedForeign_ = true;
      return;
    }
    const auto* t = static_cast<const SdlTexture*>(texture);
    if (t == layers_.back().target) return;  // cannot draw a target into itself
    tex = t->texture_;
  }

  scratch_->vertices.resize(static_cast<std::size_t>(vertexCount));
  SDL_Vertex* out = scratch_->vertices.data();
  for (int i = 0; i < vertexCount; ++i) {
    const Vec2 p = toPixels(vertices[i].position);
    out[i].position = {p.x, p.y};
    out[i].color = {vertices[i].color.r, vertices[i].color.g, vertices[i].color.b, vertices[i].color.a};
    out[i].tex_coord = {vertices[i].texCoord.x, vertices[i].texCoord.y};
  }
  const int usable = indexCount - indexCount % 3;
  for (int i = 0; i < usable; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) {
      log("renderer: draw skipped: index %d is outside the %d vertices", indices[i], vertexCount);
      return;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Axis-aligned quads (nearly everything a sprite draws) go through the rectangle copy, which
  // samples texels exactly on every backend; anything else through the triangle path.
  const auto* owner = static_cast<const SdlTexture*>(texture);
  scratch_->indices.clear();
  int i = 0;
  for (; i + 6 <= usable; i += 6) {
    if (drawRectangle(tex, owner, indices + i)) continue;
    scratch_->indices.insert(scratch_->indices.end(), indices + i, indices + i + 6);
  }
  scratch_->indices.insert(scratch_->indices.end(), indices + i, indices + usable);
  flushGeometry(tex);
  ++drawCalls_;
  triangles_ += usable / 3;
}

void SdlRenderer::flushGeometry(SDL_Texture* tex) {
  if (scratch_->indices.empty()) return;
  const SDL_Vertex* verts = scratch_->vertices.data();
  const int count = static_cast<int>(scratch_->vertices.size());
  if (SDL_RenderGeometry(renderer_, tex, verts, count, scratch_->indices.data(), static_cast<int>(scratch_->indices.size())) != 0) {
    log("renderer: draw failed: %s", SDL_GetError());
  }
  scratch_->indices.clear();
}

bool SdlRenderer::drawRectangle(SDL_Texture* tex, const SdlTexture* owner, const int* six) {
  const SDL_Vertex* v = scratch_->vertices.data();
  int corners[4];
  int n = 0;
  for (int k = 0; k < 6; ++k) {
    bool seen = false;
    for (int j = 0; j < n; ++j) seen = seen || corners[j] == six[k];
    if (!seen) {
      if (n == 4) return false;
      corners[n++] = six[k];
    }
  }
  if (n != 4) return false;
  // The two triangles must not share a whole edge twice over (that would be one triangle drawn
  // twice); with four distinct corners on a rectangle and six indices they tile it exactly when
  // each triangle has three distinct corners.
  if (six[0] == six[1] || six[1] == six[2] || six[0] == six[2] || six[3] == six[4] || six[4] == six[5] || six[3] == six[5])
    return false;
  const float x0 = std::min({v[corners[0]].position.x, v[corners[1]].position.x, v[corners[2]].position.x, v[corners[3]].position.x});
  const float x1 = std::max({v[corners[0]].position.x, v[corners[1]].position.x, v[corners[2]].position.x, v[corners[3]].position.x});
  const float y0 = std::min({v[corners[0]].position.y, v[corners[1]].position.y, v[corners[2]].position.y, v[corners[3]].position.y});
  const float y1 = std::max({v[corners[0]].position.y, v[corners[1]].position.y, v[corners[2]].position.y, v[corners[3]].position.y});
  if (!(x1 > x0) || !(y1 > y0)) return false;
  const SDL_Vertex* at[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};  // [right][bottom]
  for (int k = 0; k < 4; ++k) {
    const SDL_Vertex& c = v[corners[k]];
    const int right = c.position.x == x1 ? 1 : (c.position.x == x0 ? 0 : -1);
    const int bottom = c.position.y == y1 ? 1 : (c.position.y == y0 ? 0 : -1);
    if (right < 0 || bottom < 0 || at[right][bottom]) return false;
    at[right][bottom] = &c;
  }
  // The two triangles must cover the rectangle, not overlap on one half: their shared edge is
  // a diagonal, so each triangle holds both ends of it.
  auto isCorner = [&](int idx, int r, int b) { return &v[idx] == at[r][b]; };
  auto holds = [&](const int* tri, int r, int b) { return isCorner(tri[0], r, b) || isCorner(tri[1], r, b) || isCorner(tri[2], r, b); };
  const bool diagA = holds(six, 0, 0) && holds(six, 1, 1) && holds(six + 3, 0, 0) && holds(six + 3, 1, 1);
  const bool diagB = holds(six, 1, 0) && holds(six, 0, 1) && holds(six + 3, 1, 0) && holds(six + 3, 0, 1);
  if (!diagA && !diagB) return false;
  const SDL_Color col = at[0][0]->color;
  for (int k = 0; k < 4; ++k) {
    const SDL_Color& o = v[corners[k]].color;
    if (o.r != col.r || o.g != col.g || o.b != col.b || o.a != col.a) return false;
  }
  // Whole-pixel edges: rectangles that share an edge then meet exactly. (The copy would truncate
  // a fractional position and width separately, leaving one-pixel gaps between neighbours such as
  // the cells of a rippling grid or the slices of a window frame.)
  const float rx0 = std::round(x0), rx1 = std::round(x1), ry0 = std::round(y0), ry1 = std::round(y1);
  if (!(rx1 > rx0) || !(ry1 > ry0)) return false;  // under a pixel: left to the triangle path
  const SDL_FRect dst{rx0, ry0, rx1 - rx0, ry1 - ry0};
  if (!tex) {
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    flushGeometry(nullptr);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  // Texture coordinates must follow the axes: u by column, v by row.
  const float uL = at[0][0]->tex_coord.x, uR = at[1][0]->tex_coord.x;
  const float vT = at[0][0]->tex_coord.y, vB = at[0][1]->tex_coord.y;
  if (at[0][1]->tex_coord.x != uL || at[1][1]->tex_coord.x != uR || at[1][0]->tex_coord.y != vT || at[1][1]->tex_coord.y != vB)
    return false;
  const float tw = static_cast<float>(owner->pixelWidth()), th = static_cast<float>(owner->pixelHeight());
  const int sx0 = static_cast<int>(std::lround(std::min(uL, uR) * tw)), sx1 = static_cast<int>(std::lround(std::max(uL, uR) * tw));
  const int sy0 = static_cast<int>(std::lround(std::min(vT, vB) * th)), sy1 = static_cast<int>(std::lround(std::max(vT, vB) * th));
  if (sx0 < 0 || sy0 < 0 || sx1 > owner->pixelWidth() || sy1 > owner->pixelHeight() || sx1 <= sx0 || sy1 <= sy0) return false;
  const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
  const int flip = (uL > uR ? SDL_FLIP_HORIZONTAL : 0) | (vT > vB ? SDL_FLIP_VERTICAL : 0);
  flushGeometry(tex);
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

// Brings SDL's clip in line with the innermost clip of the current level. An empty clip is not
// handed to SDL but kept as a flag that makes drawTriangles return early. Callers flush first,
// because held triangles belong to the clip they were drawn under.
void SdlRenderer::applyClip() {
  const auto& clips = layers_.back().clips;
  if (clips.empty()) {
    clippedAway_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipRect& c = clips.back();
  clippedAway_ = c.w <= 0 || c.h <= 0;
  if (!clippedAway_) {
    const SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
  }
}

void SdlRenderer::pushClip(const Rect& rect) {
  // The rectangle's corners in pixels; y flips, so the top edge comes from getMaxY.
  const Vec2 a = toPixels({rect.getMinX(), rect.getMaxY()});
  const Vec2 b = toPixels({rect.getMaxX(), rect.getMinY()});
  int x0 = static_cast<int>(std::floor(std::min(a.x, b.x)));
  int y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
  int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
  int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
  auto& clips = layers_.back().clips;
  if (!clips.empty()) {
    const ClipRect& outer = clips.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + std::max(outer.w, 0));
    y1 = std::min(y1, outer.y + std::max(outer.h, 0));
  }
  clips.push_back(ClipRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)});
  applyClip();
}

void SdlRenderer::popClip() {
  auto& clips = layers_.back().clips;
  if (clips.empty()) {
    log("renderer: popClip without a clip");
    return;
  }
  clips.pop_back();
  applyClip();
}

void SdlRenderer::pushTarget(Texture* target) {
  auto* t = dynamic_cast<SdlTexture*>(target);
  if (!t || !ownsTexture(t) || !t->target_) {
    log("renderer: pushTarget needs a render target made by this renderer");
    // Still push a level so the matching popTarget balances; drawing goes nowhere.
    layers_.push_back(Layer{});
    layers_.back().clips.push_back(ClipRect{0, 0, 0, 0});
    applyClip();
    return;
  }
  layers_.push_back(Layer{t, {}});
  SDL_SetRenderTarget(renderer_, t->texture_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  applyClip();
}

void SdlRenderer::popTarget() {
  if (layers_.size() <= 1) {
    log("renderer: popTarget without a target");
    return;
  }
  layers_.pop_back();
  // The level below may be a real target or a failed push that draws nowhere.
  const Layer& below = layers_.back();
  SDL_SetRenderTarget(renderer_, below.target ? below.target->texture_ : nullptr);
  applyClip();
}

bool SdlRenderer::readPixels(Image& out) {
  if (layers_.size() != 1) {
    log("renderer: readPixels while a render target is pushed");
    return false;
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    log("renderer: cannot read the output size: %s", SDL_GetError());
    return false;
  }
  Image img(w, h);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  // Reading ignores the clip rectangle only when none is set.
  SDL_RenderSetClipRect(renderer_, nullptr);
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), w * 4);
  SDL_SetRenderTarget(renderer_, previous);
  applyClip();
  if (rc != 0) {
    log("renderer: cannot read pixels: %s", SDL_GetError());
    return false;
  }
  out = std::move(img);
  return true;
}

}  // namespace engine
