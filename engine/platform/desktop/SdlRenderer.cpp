// Drawing with SDL_RenderGeometry, clipping, render targets and reading the frame back.
#include "engine/platform/desktop/SdlRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace engine {

namespace {

// A rectangle copied rather than drawn as triangles: where it falls among the batch's indices,
// and its first vertex (top-left, top-right, bottom-left, bottom-right follow in order).
struct RectangleCopy {
  int at;
  int first;
};

}  // namespace

// Triangles held back to be sent in one call with the following ones of the same texture.
struct SdlRenderer::Batch {
  const SdlTexture* texture = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<RectangleCopy> copies;
  int triangles = 0;
  bool empty() const { return indices.empty() && copies.empty(); }
  // Drops what is held, keeping the room for the next frame.
  void clear() {
    texture = nullptr;
    vertices.clear();
    indices.clear();
    copies.clear();
    triangles = 0;
  }
};

struct SdlTextureRegistry {
  SDL_Renderer* renderer = nullptr;  // null once the renderer is gone
  SdlRenderer* owner = nullptr;
  std::set<SdlTexture*> live;
};

SdlTexture::SdlTexture(std::shared_ptr<SdlTextureRegistry> registry, SDL_Texture* texture, int w, int h, bool target)
    : registry_(std::move(registry)), texture_(texture), width_(w), height_(h), target_(target) {
  registry_->live.insert(this);
  countBytes(w, h);
}

SdlTexture::~SdlTexture() {
  // Triangles still held for this texture are drawn while it exists.
  if (registry_->owner && registry_->owner->holds(this)) registry_->owner->flush();
  if (registry_->renderer && texture_) SDL_DestroyTexture(texture_);
  registry_->live.erase(this);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, nullptr) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownedSurface)
    : renderer_(renderer), ownedSurface_(ownedSurface), registry_(std::make_shared<SdlTextureRegistry>()), batch_(std::make_unique<Batch>()) {
  registry_->renderer = renderer_;
  registry_->owner = this;
  SDL_RendererInfo info;
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  int width = 0, height = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) setViewport(width, height, 1, Vec2());
}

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
  batch_->clear();
  registry_->owner = nullptr;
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
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    log("renderer: cannot make a texture of an empty picture");
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!tex) {
    log("renderer: cannot make a %dx%d texture: %s", image.width, image.height, SDL_GetError());
    return nullptr;
  }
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
  flush();
  SDL_SetRenderTarget(renderer_, tex);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  rebindLayer();
  return TexturePtr(new SdlTexture(registry_, tex, pixelWidth, pixelHeight, true));
}

void SdlRenderer::beginFrame(Color4B clear) {
  batch_->clear();
  startFrameStats();
  resetLayers("a frame began");
  rebindLayer();  // the output, unclipped
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
  flush();
  resetLayers("a frame ended");
  finishFrameStats();
  SDL_RenderPresent(renderer_);
}

bool SdlRenderer::ownsTexture(const Texture* texture) const {
  const auto* t = dynamic_cast<const SdlTexture*>(texture);
  return t && t->registry_ == registry_ && t->texture_;
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  if (!vertices || vertexCount <= 0 || !indices || indexCount < 3 || clippedAway()) return;
  const SdlTexture* owner = nullptr;
  if (texture) {
    if (!ownsTexture(texture)) {
      if (!reportedForeign_) log("renderer: a texture made by another renderer was skipped");
      reportedForeign_ = true;
      return;
    }
    owner = static_cast<const SdlTexture*>(texture);
    if (owner == currentTarget()) return;  // cannot draw a target into itself
  }
  const int usable = indexCount - indexCount % 3;
  for (int i = 0; i < usable; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) {
      log("renderer: draw skipped: index %d is outside the %d vertices", indices[i], vertexCount);
      return;
    }
  }
  if (owner != batch_->texture) flush();
  batch_->texture = owner;

  auto& out = batch_->vertices;
  const int base = static_cast<int>(out.size());
  // Room for the converted vertices and a snapped copy of every quad, so `v` stays valid.
  out.reserve(out.size() + static_cast<std::size_t>(vertexCount) + (vertexCount == 4 ? 0 : static_cast<std::size_t>(usable / 6) * 4));
  out.resize(out.size() + static_cast<std::size_t>(vertexCount));
  SDL_Vertex* v = out.data() + base;
  for (int i = 0; i < vertexCount; ++i) {
    const Vec2 p = toPixels(vertices[i].position);
    v[i].position = {p.x, p.y};
    v[i].color = {vertices[i].color.r, vertices[i].color.g, vertices[i].color.b, vertices[i].color.a};
    v[i].tex_coord = {vertices[i].texCoord.x, vertices[i].texCoord.y};
  }
  auto& idx = batch_->indices;
  idx.reserve(idx.size() + static_cast<std::size_t>(usable));
  int i = 0;
  // Axis-aligned quads (nearly everything a sprite draws) get whole-pixel edges and whole-texel
  // sources, so that neighbours meet exactly and pictures drawn at their own size are copied
  // texel for texel on every backend. The snapped corners are copies: a mesh's other cells keep
  // the shared vertices as they were.
  // A lone quad (a sprite) owns its four vertices: they are snapped where they are.
  const bool lone = vertexCount == 4 && usable == 6;
  for (; i + 6 <= usable; i += 6) {
    SDL_Vertex snapped[4];
    if (!snapRectangle(v, owner, indices + i, snapped)) {
      for (int k = 0; k < 6; ++k) idx.push_back(base + indices[i + k]);
      continue;
    }
    int first = base;
    if (lone) {
      std::copy(snapped, snapped + 4, v);
    } else {
      first = static_cast<int>(out.size());
      out.insert(out.end(), snapped, snapped + 4);
    }
    // SDL's software triangles sample the nearest texel; its rectangle copy smooths scaled
    // pictures. There a rectangle stays a copy, in its place among the triangles.
    if (software_) {
      batch_->copies.push_back(RectangleCopy{static_cast<int>(idx.size()), first});
      continue;
    }
    for (int k : {0, 1, 2, 2, 1, 3}) idx.push_back(first + k);
  }
  for (; i < usable; ++i) idx.push_back(base + indices[i]);
  batch_->triangles += usable / 3;
  // What the triangles cover, all of it blended.
  double area = 0;
  for (int t = 0; t + 3 <= usable; t += 3) {
    const SDL_FPoint a = v[indices[t]].position, b = v[indices[t + 1]].position, c = v[indices[t + 2]].position;
    area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x))) / 2;
  }
  countFill(area, true);
}

void SdlRenderer::flush() {
  Batch& b = *batch_;
  if (!b.empty()) {
    SDL_Texture* tex = b.texture ? b.texture->texture_ : nullptr;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    int sent = 0;
    auto sendTriangles = [&](int upTo) {
      if (upTo <= sent) return;
      if (SDL_RenderGeometry(renderer_, tex, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data() + sent,
                             upTo - sent) != 0) {
        log("renderer: draw failed: %s", SDL_GetError());
      }
      sent = upTo;
    };
    for (const RectangleCopy& c : b.copies) {
      sendTriangles(c.at);
      copyRectangle(tex, b.vertices.data() + c.first);
    }
    sendTriangles(static_cast<int>(b.indices.size()));
    countDrawCall(b.texture, b.triangles);
  }
  b.clear();
}

bool SdlRenderer::holds(const SdlTexture* texture) const { return batch_->texture == texture && !batch_->empty(); }

void SdlRenderer::copyRectangle(SDL_Texture* tex, const SDL_Vertex* corner) {
  const SDL_Vertex& tl = corner[0];
  const SDL_Vertex& br = corner[3];
  const SDL_Color col = tl.color;
  const SDL_FRect dst{tl.position.x, tl.position.y, br.position.x - tl.position.x, br.position.y - tl.position.y};
  if (!tex) {
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  const float uL = tl.tex_coord.x, vT = tl.tex_coord.y, uR = br.tex_coord.x, vB = br.tex_coord.y;
  const SdlTexture* owner = batch_->texture;
  const float tw = static_cast<float>(owner->pixelWidth()), th = static_cast<float>(owner->pixelHeight());
  const int sx0 = static_cast<int>(std::lround(std::min(uL, uR) * tw)), sx1 = static_cast<int>(std::lround(std::max(uL, uR) * tw));
  const int sy0 = static_cast<int>(std::lround(std::min(vT, vB) * th)), sy1 = static_cast<int>(std::lround(std::max(vT, vB) * th));
  const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
  const int flip = (uL > uR ? SDL_FLIP_HORIZONTAL : 0) | (vT > vB ? SDL_FLIP_VERTICAL : 0);
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

bool SdlRenderer::snapRectangle(const SDL_Vertex* v, const SdlTexture* owner, const int* six, SDL_Vertex snapped[4]) {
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
  // Each triangle needs three distinct corners, and together they must cover the rectangle:
  // their shared edge is a diagonal, so each triangle holds both ends of it.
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
  auto holdsCorner = [&](const int* tri, int r, int b) {
    return &v[tri[0]] == at[r][b] || &v[tri[1]] == at[r][b] || &v[tri[2]] == at[r][b];
  };
  const bool diagA = holdsCorner(six, 0, 0) && holdsCorner(six, 1, 1) && holdsCorner(six + 3, 0, 0) && holdsCorner(six + 3, 1, 1);
  const bool diagB = holdsCorner(six, 1, 0) && holdsCorner(six, 0, 1) && holdsCorner(six + 3, 1, 0) && holdsCorner(six + 3, 0, 1);
  if (!diagA && !diagB) return false;
  // A gradient is drawn as given.
  const SDL_Color col = at[0][0]->color;
  for (int k = 0; k < 4; ++k) {
    const SDL_Color& o = v[corners[k]].color;
    if (o.r != col.r || o.g != col.g || o.b != col.b || o.a != col.a) return false;
  }
  const float rx0 = std::round(x0), rx1 = std::round(x1), ry0 = std::round(y0), ry1 = std::round(y1);
  if (!(rx1 > rx0) || !(ry1 > ry0)) return false;  // under a pixel: drawn as it is
  float su0 = 0, su1 = 0, sv0 = 0, sv1 = 0;
  if (owner) {
    // Texture coordinates must follow the axes: u by column, v by row.
    const float uL = at[0][0]->tex_coord.x, uR = at[1][0]->tex_coord.x;
    const float vT = at[0][0]->tex_coord.y, vB = at[0][1]->tex_coord.y;
    if (at[0][1]->tex_coord.x != uL || at[1][1]->tex_coord.x != uR || at[1][0]->tex_coord.y != vT || at[1][1]->tex_coord.y != vB)
      return false;
    const float tw = static_cast<float>(owner->pixelWidth()), th = static_cast<float>(owner->pixelHeight());
    su0 = std::round(uL * tw) / tw;
    su1 = std::round(uR * tw) / tw;
    sv0 = std::round(vT * th) / th;
    sv1 = std::round(vB * th) / th;
    if (su0 == su1 || sv0 == sv1 || std::min(su0, su1) < 0 || std::max(su0, su1) > 1 || std::min(sv0, sv1) < 0 ||
        std::max(sv0, sv1) > 1)
      return false;
  }
  snapped[0] = SDL_Vertex{{rx0, ry0}, col, {su0, sv0}};
  snapped[1] = SDL_Vertex{{rx1, ry0}, col, {su1, sv0}};
  snapped[2] = SDL_Vertex{{rx0, ry1}, col, {su0, sv1}};
  snapped[3] = SDL_Vertex{{rx1, ry1}, col, {su1, sv1}};
  return true;
}

bool SdlRenderer::isOwnTarget(const Texture* texture) const {
  return ownsTexture(texture) && static_cast<const SdlTexture*>(texture)->target_;
}

void SdlRenderer::bindTarget(Texture* target) {
  SDL_SetRenderTarget(renderer_, target ? static_cast<SdlTexture*>(target)->texture_ : nullptr);
}

void SdlRenderer::clearTarget() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::applyClip(const ClipRect* c) {
  if (!c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r{c->x, c->y, c->w, c->h};
  SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderer::readPixels(Image& out) {
  flush();
  if (pushedTargets() != 0) {
    log("renderer: readPixels while a render target is pushed");
    return false;
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    log("renderer: cannot read the output size: %s", SDL_GetError());
    return false;
  }
  // An output larger than the frame (an offscreen surface that frames of several sizes share)
  // holds the frame at its top-left corner.
  if (viewportWidth() > 0 && viewportHeight() > 0) {
    w = std::min(w, viewportWidth());
    h = std::min(h, viewportHeight());
  }
  Image img(w, h);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  // Reading ignores the clip rectangle only when none is set.
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect area{0, 0, w, h};
  const int rc = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), w * 4);
  SDL_SetRenderTarget(renderer_, previous);
  rebindLayer();
  if (rc != 0) {
    log("renderer: cannot read pixels: %s", SDL_GetError());
    return false;
  }
  out = std::move(img);
  return true;
}

}  // namespace engine
