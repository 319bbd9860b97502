// The renderer that draws nothing: bookkeeping only.
#include "engine/render/NullRenderer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <memory>

namespace engine {

// Stands in for a drawing backend by keeping its counts. drawTriangles adds to a held run, and
// flush turns that run into one countDrawCall. beginFrame discards a run still held, while
// endFrame flushes before finishFrameStats copies the counters, or the last run would be missing
// from them.
TexturePtr NullRenderer::createTexture(const Image& image) {
  return std::make_shared<NullTexture>(std::max(image.width, 0), std::max(image.height, 0), false);
}

TexturePtr NullRenderer::createRenderTarget(int pixelWidth, int pixelHeight) {
  return std::make_shared<NullTexture>(std::max(pixelWidth, 0), std::max(pixelHeight, 0), true);
}

// The cast gives null for a null pointer or another class of texture, so both are refused.
bool NullRenderer::isOwnTarget(const Texture* texture) const {
  const auto* t = dynamic_cast<const NullTexture*>(texture);
  return t && t->isRenderTarget();
}

void NullRenderer::beginFrame(Color4B clear) {
  clear_ = clear;
  heldTriangles_ = 0;
  heldTexture_ = nullptr;
  startFrameStats();
}

void NullRenderer::endFrame() {
  flush();
  resetLayers("a frame ended");
  finishFrameStats();
  ++frames_;
}

void NullRenderer::drawTriangles(const Texture* texture, const Vertex*, int, const int*, int indexCount) {
  if (indexCount < 3) return;
  // Batched as a drawing backend would: one call per run of draws with one texture.
  if (heldTriangles_ > 0 && texture != heldTexture_) flush();
  heldTexture_ = texture;
  // Draws of 6 and 12 indices with one texture are held as 6 triangles and counted as one call.
  heldTriangles_ += indexCount / 3;
}

void NullRenderer::flush() {
  if (heldTriangles_ > 0) countDrawCall(heldTexture_, heldTriangles_);
  heldTriangles_ = 0;
  heldTexture_ = nullptr;
}

bool NullRenderer::readPixels(Image& out) {
  flush();
  out = Image(viewportWidth(), viewportHeight());
  for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
    out.pixels[i] = clear_.r;
    out.pixels[i + 1] = clear_.g;
    out.pixels[i + 2] = clear_.b;
    out.pixels[i + 3] = clear_.a;
  }
  return true;
}

}  // namespace engine
