// What every renderer shares: the counters of a frame, the region the scene graph culls to and the
// arithmetic of the clip stacks.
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
  cull_.push_back(Rect(x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)));
}

void Renderer::popCullRect() {
  if (!cull_.empty()) cull_.pop_back();
}

bool Renderer::isCulled(const Rect& box) const {
  if (cull_.empty()) return false;
  const Rect& c = cull_.back();
  return box.getMaxX() < c.getMinX() - kCullMargin || box.getMinX() > c.getMaxX() + kCullMargin ||
         box.getMaxY() < c.getMinY() - kCullMargin || box.getMinY() > c.getMaxY() + kCullMargin;
}

Texture::~Texture() { liveTextureBytes -= bytes_; }

std::size_t Texture::liveBytes() { return liveTextureBytes; }

void Texture::countBytes(int pixelWidth, int pixelHeight) {
  liveTextureBytes -= bytes_;
  bytes_ = static_cast<std::size_t>(std::max(pixelWidth, 0)) * static_cast<std::size_t>(std::max(pixelHeight, 0)) * 4;
  liveTextureBytes += bytes_;
}

void Renderer::startFrameStats() {
  frame_ = FrameStats{};
  lastTexture_ = nullptr;
  drewThisFrame_ = false;
  drawnFrom_.clear();
  cull_.clear();
}

void Renderer::finishFrameStats() {
  frame_.residentBytes = Texture::liveBytes();
  last_ = frame_;
}

void Renderer::pushPixelClip(std::vector<ClipRect>& clips, Vec2 a, Vec2 b) {
  const ClipRect* outer = clips.empty() ? nullptr : &clips.back();
  int x0 = static_cast<int>(std::floor(std::min(a.x, b.x)));
  int y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
  int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
  int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
  if (outer) {
    x0 = std::max(x0, outer->x);
    y0 = std::max(y0, outer->y);
    x1 = std::min(x1, outer->x + std::max(outer->w, 0));
    y1 = std::min(y1, outer->y + std::max(outer->h, 0));
  }
  clips.push_back(ClipRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)});
}

bool Renderer::popPixelClip(std::vector<ClipRect>& clips) {
  if (clips.empty()) {
    log("renderer: popClip without a clip");
    return false;
  }
  clips.pop_back();
  return true;
}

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
