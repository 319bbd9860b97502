// Nine-part frames drawn at any size.
#include "engine/scene/NineSliceSprite.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace engine {

namespace {
// The frame from `initialise`, or a placeholder of `size` that draws nothing when that fails.
template <class F>
NineSliceSprite* build(F&& initialise, const Size& size) {
  // A node whose initialisation failed is dropped and a new one made, so the placeholder carries
  // nothing over from the attempt. Callers get a node either way.
  auto* node = new NineSliceSprite();
  if (!initialise(node)) {
    node->release();
    node = new NineSliceSprite();
    node->initAsPlaceholder(size);
  }
  node->autorelease();
  return node;
}
// The slices are cut from the packed rectangle, so a frame trimmed by the baker would lose its
// margins: such a frame is reported and sliced as it is packed.
void warnIfTrimmed(const SpriteFrame& frame) {
  if (frame.isTrimmed())
    log("engine: nine-slice frame %s is trimmed; it must be baked untrimmed, its margins are lost",
        frame.name.c_str());
}
}  // namespace

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName, const Rect& sourceRect,
                                                            const Rect& centerRect) {
  SpriteFramePtr frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (frame) warnIfTrimmed(*frame);
  return build([&](NineSliceSprite* n) {
    // An unknown frame name fails here without touching the frame, and build then returns a
    // placeholder of the source size.
    return frame && n->initWithTexture(frame->texture, frame->rect, sourceRect, centerRect);
  }, sourceRect.size);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName, const Rect& centerRect) {
  SpriteFramePtr frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (frame) warnIfTrimmed(*frame);
  return build([&](NineSliceSprite* n) {
    // The whole packed frame is the source. Without a frame no size is known, so the placeholder
    // has size zero.
    return frame && n->initWithTexture(frame->texture, frame->rect, Rect(Vec2(), frame->rect.size), centerRect);
  }, Size());
}

NineSliceSprite* NineSliceSprite::create(const std::string& imageFile, const Rect& sourceRect, const Rect& centerRect) {
  TexturePtr texture = TextureCache::getInstance().addImage(imageFile);
  return build([&](NineSliceSprite* n) {
    if (!texture) return false;
    // For a plain image file the frame is the entire texture, so sourceRect is given in its
    // pixels.
    const Rect whole(0, 0, static_cast<float>(texture->pixelWidth()), static_cast<float>(texture->pixelHeight()));
    return n->initWithTexture(texture, whole, sourceRect, centerRect);
  }, sourceRect.size);
}

bool NineSliceSprite::initAsPlaceholder(const Size& size) {
  anchor_ = Vec2(0.5f, 0.5f);
  // draw returns at once without a texture, so the node takes part in layout but shows nothing.
  texture_ = nullptr;
  setContentSize(size);
  return true;
}

bool NineSliceSprite::initWithTexture(const TexturePtr& texture, const Rect& frameRect, const Rect& sourceRect,
                                      const Rect& centerRect) {
  if (!texture) return false;
  // The centre is measured from the source rectangle's corner, not the texture's. It may touch an
  // edge, which makes the border on that side zero wide.
  const bool centreInside = centerRect.getMinX() >= 0 && centerRect.getMinY() >= 0 &&
                            centerRect.getMaxX() <= sourceRect.size.width &&
                            centerRect.getMaxY() <= sourceRect.size.height;
  if (!centreInside || sourceRect.size.width <= 0 || sourceRect.size.height <= 0) {
    log("engine: nine-slice centre (%g,%g,%g,%g) does not fit its picture (%gx%g)", centerRect.origin.x,
        centerRect.origin.y, centerRect.size.width, centerRect.size.height, sourceRect.size.width,
        sourceRect.size.height);
    return false;
  }
  anchor_ = Vec2(0.5f, 0.5f);
  texture_ = texture;
  // Moves the source into texture coordinates: a frame at (100, 200) with a source at (10, 20)
  // gives (110, 220).
  source_ = Rect(frameRect.origin + sourceRect.origin, sourceRect.size);
  center_ = centerRect;
  // The frame starts at its natural size; a later content size only changes the destination cuts
  // in slices.
  setContentSize(sourceRect.size);
  return true;
}

// Cuts source and destination into 3 x 3 parts: corners keep their size, edges stretch one way,
// the middle both ways. A 60x40 source with centre (20, 10, 20, 20) has borders of 20 left and
// right and 10 above and below.
std::array<NineSliceSprite::Slice, 9> NineSliceSprite::slices() const {
  const float left = center_.getMinX(), top = center_.getMinY();
  const float right = source_.size.width - center_.getMaxX(), bottom = source_.size.height - center_.getMaxY();
  const Size& size = contentSize_;
  // Corners shrink together when the size cannot hold two of them.
  const float kx = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1;
  const float ky = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1;
  // For that source drawn at 200x100, dx is 0, 20, 180, 200 and dy is 100, 90, 10, 0.
  const float dx[4] = {0, left * kx, size.width - right * kx, size.width};
  const float dy[4] = {size.height, size.height - top * ky, bottom * ky, 0};  // from the top down
  const float sx[4] = {0, left, center_.getMaxX(), source_.size.width};
  // Source rows count down from the picture's top while node y grows upwards, so sy rises as dy
  // falls. Both start with the top row.
  const float sy[4] = {0, top, center_.getMaxY(), source_.size.height};
  std::array<Slice, 9> out{};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Slice& s = out[static_cast<std::size_t>(row * 3 + col)];
      // A destination rectangle starts at its bottom edge, which is the next entry of dy.
      s.dest = Rect(dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]);
      s.source = Rect(source_.origin.x + sx[col], source_.origin.y + sy[row], sx[col + 1] - sx[col],
                      sy[row + 1] - sy[row]);
    }
  }
  return out;
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& transform) {
  const std::uint8_t alpha = getDisplayedOpacity();
  if (!texture_ || alpha == 0) return;
  const float tw = static_cast<float>(texture_->pixelWidth()), th = static_cast<float>(texture_->pixelHeight());
  // The texture coordinates below are divided by these sizes.
  if (tw <= 0 || th <= 0) return;
  const auto parts = slices();
  // A 4 x 4 lattice of shared corners: columns from slice x edges, rows from the top down.
  const float xs[4] = {parts[0].dest.getMinX(), parts[1].dest.getMinX(), parts[2].dest.getMinX(), parts[2].dest.getMaxX()};
  // Parts are numbered by row, so 0, 3 and 6 are the left column; their edges give the four
  // horizontal lines from top to bottom.
  const float ys[4] = {parts[0].dest.getMaxY(), parts[0].dest.getMinY(), parts[3].dest.getMinY(), parts[6].dest.getMinY()};
  // Pixels become fractions of the texture: an edge at 64 in a 256 wide texture gives 0.25.
  const float us[4] = {parts[0].source.getMinX() / tw, parts[1].source.getMinX() / tw, parts[2].source.getMinX() / tw,
                       parts[2].source.getMaxX() / tw};
  const float vs[4] = {parts[0].source.getMinY() / th, parts[3].source.getMinY() / th, parts[6].source.getMinY() / th,
                       parts[6].source.getMaxY() / th};
  const Color4B color(getDisplayedColor(), alpha);
  // Neighbouring parts share their corners, so 16 vertices do and the parts meet without gaps
  // under any transform.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      vertices_[static_cast<std::size_t>(r * 4 + c)] = Vertex{transform.apply({xs[c], ys[r]}), color, {us[c], vs[r]}};
  // Nine cells of two triangles make 54 indices. The lattice never changes, so the table is built
  // once at compile time.
  static constexpr std::array<int, 54> kIndices = [] {
    std::array<int, 54> idx{};
    int n = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        // One row down is four vertices on. The first cell has corners 0, 1, 4, 5 and gives the
        // triangles 4, 5, 0 and 0, 5, 1.
        const int tl = r * 4 + c, tr = tl + 1, bl = tl + 4, br = bl + 1;
        for (int k : {bl, br, tl, tl, br, tr}) idx[static_cast<std::size_t>(n++)] = k;
      }
    return idx;
  }();
  renderer.drawTriangles(texture_.get(), vertices_.data(), 16, kIndices.data(), 54);
}

}  // namespace engine
