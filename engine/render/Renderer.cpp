// What every renderer shares: the counters of a frame, the region the scene graph culls to, the
// viewport, and the stack of render targets and clips.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Edges are rounded to whole pixels and clips widened to them, so a box that ends a little
// outside may still touch a pixel that shows: it is culled only when further out than this.
constexpr float kCullMargin = 4;
// What every texture alive takes (Texture::liveBytes).
std::atomic<std::size_t> liveTextureBytes{0};
}  // namespace

// Each entry is already cut down to the one below it, so isCulled needs only the top. With
// newSpace the rectangle goes in uncut, because the outer one is not to be compared with it.
void Renderer::pushCullRect(const Rect& rect, bool newSpace) {
  if (newSpace || cull_.empty()) {
    cull_.push_back(rect);
    return;
  }
  const Rect& outer = cull_.back();
  const float x0 = std::max(rect.getMinX(), outer.getMinX());
  const float y0 = std::max(rect.getMinY(), outer.getMinY());
  const float x1 = std::min(rect.getMaxX(), outer.getMaxX());
  const float y1 = std::min(rect.getMaxY(), outer.getMaxY());
  // Rectangles that do not meet get size 0, not a negative one: 120 to 150 inside 0 to 100 gives
  // width 0.
  cull_.push_back(Rect(x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)));
}

void Renderer::popCullRect() {
  if (!cull_.empty()) cull_.pop_back();
}

// Without a rectangle nothing is culled. With one ending at x = 100, a box starting at 104 is
// still drawn and one at 105 is not.
bool Renderer::isCulled(const Rect& box) const {
  if (cull_.empty()) return false;
  const Rect& c = cull_.back();
  return box.getMaxX() < c.getMinX() - kCullMargin || box.getMinX() > c.getMaxX() + kCullMargin ||
         box.getMaxY() < c.getMinY() - kCullMargin || box.getMinY() > c.getMaxY() + kCullMargin;
}

Texture::~Texture() { liveTextureBytes -= bytes_; }

std::size_t Texture::liveBytes() { return liveTextureBytes; }

void Texture::countBytes(int pixelWidth, int pixelHeight) {
  // The old size is taken off first, so a repeated call replaces the count instead of adding to
  // it; the destructor takes off whatever was counted last. A 100 x 50 texture counts 20000 bytes.
  liveTextureBytes -= bytes_;
  bytes_ = static_cast<std::size_t>(std::max(pixelWidth, 0)) * static_cast<std::size_t>(std::max(pixelHeight, 0)) * 4;
  liveTextureBytes += bytes_;
}

void Renderer::startFrameStats() {
  frame_ = FrameStats{};
  lastTexture_ = nullptr;
  drewThisFrame_ = false;
  drawnFrom_.clear();
  // A rectangle left unpopped in one frame must not cull the next.
  cull_.clear();
}

void Renderer::finishFrameStats() {
  // A snapshot of all live textures, taken at the end of the frame, unlike textureBytes, which
  // adds up only those drawn from.
  frame_.residentBytes = Texture::liveBytes();
  last_ = frame_;
}

// The bottom level stands for the output itself. Other methods call layers_.back() unchecked, so
// popTarget and resetLayers both leave at least one level.
Renderer::Renderer() { layers_.push_back(Layer{}); }

void Renderer::setViewport(int pixelWidth, int pixelHeight, float scale, Vec2 visibleOrigin) {
  width_ = std::max(pixelWidth, 0);
  height_ = std::max(pixelHeight, 0);
  scale_ = scale > 0 ? scale : 1;
  origin_ = visibleOrigin;
}

int Renderer::outputWidth() const {
  const Texture* t = layers_.back().target;
  return t ? t->pixelWidth() : width_;
}

int Renderer::outputHeight() const {
  const Texture* t = layers_.back().target;
  return t ? t->pixelHeight() : height_;
}

// Flips y, as pixels count down from the top. At height 600, scale 2 and origin 0, the point (10,
// 50) becomes (20, 500). Inside a target neither scale nor origin applies.
Vec2 Renderer::toPixels(Vec2 p) const {
  const Texture* target = layers_.back().target;
  if (target) return {p.x, static_cast<float>(target->pixelHeight()) - p.y};
  return {(p.x - origin_.x) * scale_, static_cast<float>(height_) - (p.y - origin_.y) * scale_};
}

// The same mapping as toPixels in matrix form; change the two together, or clips and drawing drift
// apart.
AffineTransform Renderer::pixelTransform() const {
  const Texture* target = layers_.back().target;
  if (target) return {1, 0, 0, -1, 0, static_cast<float>(target->pixelHeight())};
  return {scale_, 0, 0, -scale_, -origin_.x * scale_, static_cast<float>(height_) + origin_.y * scale_};
}

void Renderer::drawQuad(const Texture* texture, const AffineTransform& transform, const SpriteQuad& q) {
  const Vertex corners[4] = {
      {transform.apply({q.x0, q.y0}), q.color, {q.uLeft, q.vBottom}},
      {transform.apply({q.x1, q.y0}), q.color, {q.uRight, q.vBottom}},
      {transform.apply({q.x0, q.y1}), q.color, {q.uLeft, q.vTop}},
      {transform.apply({q.x1, q.y1}), q.color, {q.uRight, q.vTop}},
  };
  // Two triangles share the edge between corners 1 and 2 and wind the same way.
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(texture, corners, 4, kIndices, 6);
}

// An empty clip only sets clippedAway_ and never reaches applyClip, whose null argument means no
// clip at all.
void Renderer::applyLayerClip() {
  const auto& clips = layers_.back().clips;
  clippedAway_ = !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
  if (!clippedAway_) applyClip(clips.empty() ? nullptr : &clips.back());
}

void Renderer::rebindLayer() {
  bindTarget(layers_.back().target);
  applyLayerClip();
}

// Returns true only when something had to be dropped. The bottom level's own clips go too.
bool Renderer::resetLayers(const char* when) {
  if (layers_.size() == 1 && layers_.back().clips.empty()) return false;
  log("renderer: %s with clips or targets still pushed", when);
  layers_.assign(1, Layer{});
  rebindLayer();
  return true;
}

void Renderer::pushClip(const Rect& rect) {
  endBatch();
  auto& clips = layers_.back().clips;
  const ClipRect* outer = clips.empty() ? nullptr : &clips.back();
  // The rectangle's corners in pixels; y flips, so the top edge comes from getMaxY.
  const Vec2 a = toPixels({rect.getMinX(), rect.getMaxY()}), b = toPixels({rect.getMaxX(), rect.getMinY()});
  // Floor and ceil widen the clip to whole pixels: 10.2 to 20.7 becomes 10 to 21.
  int x0 = static_cast<int>(std::floor(std::min(a.x, b.x)));
  int y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
  int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
  int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
  // The outer clip already lies within those beneath it, so cutting to it alone is enough.
  if (outer) {
    x0 = std::max(x0, outer->x);
    y0 = std::max(y0, outer->y);
    x1 = std::min(x1, outer->x + std::max(outer->w, 0));
    y1 = std::min(y1, outer->y + std::max(outer->h, 0));
  }
  clips.push_back(ClipRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)});
  applyLayerClip();
}

void Renderer::popClip() {
  endBatch();
  auto& clips = layers_.back().clips;
  if (clips.empty()) {
    log("renderer: popClip without a clip");
    return;
  }
  clips.pop_back();
  applyLayerClip();
}

void Renderer::pushTarget(Texture* target) {
  // Held draws belong to the level being left, so they go out before the binding changes.
  flush();
  if (!target || !isOwnTarget(target)) {
    log("renderer: pushTarget needs a render target made by this renderer");
    // Still push a level so the matching popTarget balances; drawing goes nowhere.
    layers_.push_back(Layer{nullptr, {ClipRect{0, 0, 0, 0}}, true});
    applyLayerClip();
    return;
  }
  // A new target starts without clips; those of the level below return with rebindLayer.
  layers_.push_back(Layer{target, {}});
  bindTarget(target);
  clearTarget();
  applyLayerClip();
}

// A failed push carries a placeholder clip that no caller pushed, so it is left out.
int Renderer::pushedClips() const {
  std::size_t n = 0;
  for (const Layer& l : layers_) n += l.clips.size() - (l.nowhere ? 1 : 0);
  return static_cast<int>(n);
}

void Renderer::popTarget() {
  flush();
  if (layers_.size() <= 1) {
    log("renderer: popTarget without a target");
    return;
  }
  layers_.pop_back();
  // The level below may be a real target or a failed push that draws nowhere (clipped away).
  rebindLayer();
}

// Drawing with A, B, then A counts 3 calls, 2 switches and 2 textures, with A's bytes added once.
// The first draw of a frame is no switch, and a null texture can cause a switch but is not counted
// as a texture.
void Renderer::countDrawCall(const Texture* texture, int triangles) {
  if (drewThisFrame_ && texture != lastTexture_) ++frame_.textureSwitches;
  lastTexture_ = texture;
  drewThisFrame_ = true;
  if (texture && std::find(drawnFrom_.begin(), drawnFrom_.end(), texture) == drawnFrom_.end()) {
    drawnFrom_.push_back(texture);
    ++frame_.textures;
    frame_.textureBytes += texture->bytes();
  }
  ++frame_.drawCalls;
  frame_.triangles += triangles;
}

}  // namespace engine
