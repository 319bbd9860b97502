// Sprites: pictures from atlas frames, image files and textures.
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
// A sprite from `initialise`, or a placeholder for `name` of `size` when that fails.
template <class F>
Sprite* build(F&& initialise, const std::string& name, const Size& size = Size()) {
  // A failed initialise may leave members half set, so that sprite is released and a fresh one
  // becomes the placeholder. Both paths meet at autorelease, so callers own the result the same
  // way whether or not the picture was found.
  auto* sprite = new Sprite();
  if (!initialise(sprite)) {
    sprite->release();
    sprite = new Sprite();
    sprite->initAsPlaceholder(name, size);
  }
  sprite->autorelease();
  return sprite;
}
}  // namespace

Sprite* Sprite::create() { return makeRef<Sprite>(); }
Sprite* Sprite::create(const std::string& imageFile) {
  return build([&](Sprite* s) { return s->initWithFile(imageFile); }, imageFile);
}
Sprite* Sprite::create(const std::string& imageFile, const Rect& rect) {
  // The asked size goes along, so a placeholder still takes up the rectangle's room in a layout;
  // without a rectangle it is zero.
  return build([&](Sprite* s) { return s->initWithFile(imageFile, rect); }, imageFile, rect.size);
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  return build([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); }, frameName);
}
Sprite* Sprite::createWithSpriteFrame(const SpriteFramePtr& frame) {
  return build([&](Sprite* s) { return s->initWithSpriteFrame(frame); }, "");
}
Sprite* Sprite::createWithTexture(const TexturePtr& texture) {
  return build(
      [&](Sprite* s) {
        // The null test must come first, because the rectangle is read from the texture. A null
        // texture therefore ends as a placeholder without reaching the log line in
        // initWithTexture.
        return texture && s->initWithTexture(texture, Rect(0, 0, static_cast<float>(texture->pixelWidth()),
                                                          static_cast<float>(texture->pixelHeight())));
      },
      "");
}
Sprite* Sprite::createWithTexture(const TexturePtr& texture, const Rect& rect) {
  return build([&](Sprite* s) { return s->initWithTexture(texture, rect); }, "", rect.size);
}

// The other init methods come through here too, so initialising a sprite again puts its anchor
// back at the centre.
bool Sprite::init() {
  anchor_ = Vec2(0.5f, 0.5f);
  return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
  // Fetched here only for its size; the overload asks the cache for the same file again.
  TexturePtr texture = TextureCache::getInstance().addImage(imageFile);
  if (!texture) return false;  // the cache has logged it
  return initWithFile(imageFile, Rect(0, 0, static_cast<float>(texture->pixelWidth()),
                                      static_cast<float>(texture->pixelHeight())));
}

bool Sprite::initWithFile(const std::string& imageFile, const Rect& rect) {
  TexturePtr texture = TextureCache::getInstance().addImage(imageFile);
  if (!texture || !initWithTexture(texture, rect)) return false;
  // Set last, and here, because initWithTexture is given no name.
  pictureName_ = imageFile;
  return true;
}

bool Sprite::initAsPlaceholder(const std::string& pictureName, const Size& size) {
  if (!init()) return false;
  placeholder_ = true;
  // Texture and frame are dropped so that nothing of an earlier picture remains beside the
  // placeholder flag.
  texture_ = nullptr;
  frame_ = nullptr;
  pictureName_ = pictureName;
  setTextureRect(Rect(Vec2(), size));
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  SpriteFramePtr frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) return false;  // the cache has logged it
  return initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(const SpriteFramePtr& frame) {
  if (!frame) {
    log("engine: sprite from a null frame");
    return false;
  }
  if (!init()) return false;
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithTexture(const TexturePtr& texture, const Rect& rect) {
  if (!texture) {
    log("engine: sprite from a null texture");
    return false;
  }
  if (!init()) return false;
  texture_ = texture;
  setTextureRect(rect);
  return true;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFramePtr frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) return false;
  setSpriteFrame(frame);
  return true;
}

// Replaces texture, name and rectangle together, and makes a placeholder a normal sprite. The
// content size becomes the frame's untrimmed size, which overrides any size set before. A null
// frame changes nothing.
void Sprite::setSpriteFrame(const SpriteFramePtr& frame) {
  if (!frame) return;
  frame_ = frame;
  texture_ = frame->texture;
  pictureName_ = frame->name;
  placeholder_ = false;
  setTextureRect(frame->rect, frame->size(), frame->offset);
}

// Leaves the texture rectangle and the content size as they were, so a texture with another layout
// needs setTextureRect afterwards. With null, a sprite that is no placeholder draws as a plain
// rectangle.
void Sprite::setTexture(const TexturePtr& texture) {
  texture_ = texture;
  // The old frame must go, since drawInBox would still take its opaque flag for the new texture.
  frame_ = nullptr;
  pictureName_.clear();
  if (texture) placeholder_ = false;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, rect.size, Vec2()); }

void Sprite::setTextureRect(const Rect& rect, const Size& originalSize, const Vec2& offset) {
  rect_ = rect;
  originalSize_ = originalSize;
  offset_ = offset;
  // The size comes from the untrimmed box, so frames trimmed differently from equal pictures keep
  // the same size and anchor point.
  setContentSize(originalSize);
}

Rect Sprite::pictureRect() const {
  const Size& s = contentSize_;
  // An empty original box would make the scales below divide by zero.
  if (originalSize_.width <= 0 || originalSize_.height <= 0) return Rect(Vec2(), s);
  // a content size set later stretches the original box, and the picture inside it with it
  const float sx = s.width / originalSize_.width, sy = s.height / originalSize_.height;
  // Turns an offset from the top into one from the bottom. In a box 100 high, a picture 60 high at
  // offset 10 has its bottom at 100 - 10 - 60 = 30; at a content height of 200 it is drawn from
  // 60, 120 high.
  const float bottom = originalSize_.height - offset_.y - rect_.size.height;  // y up inside the box
  return Rect(offset_.x * sx, bottom * sy, rect_.size.width * sx, rect_.size.height * sy);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
  const Size& s = contentSize_;
  if (s.width <= 0 || s.height <= 0) return;
  // A flip mirrors the picture inside the content box, so a trimmed rectangle moves too.
  Rect box = pictureRect();
  // In a box 100 wide, a picture from 10 to 50 moves to 50 to 90. This mirrors only its place;
  // drawInBox mirrors the pixels.
  if (flippedX_) box.origin.x = s.width - box.getMaxX();
  if (flippedY_) box.origin.y = s.height - box.getMaxY();
  drawInBox(renderer, transform, box);
}

void Sprite::drawInBox(Renderer& renderer, const AffineTransform& transform, const Rect& box) {
  // Has to come before the texture is looked at: a placeholder has none, and would otherwise be
  // drawn as a plain rectangle.
  if (placeholder_) return;
  const std::uint8_t alpha = getDisplayedOpacity();
  if (alpha == 0) return;
  const Color4B color(getDisplayedColor(), alpha);
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // v0 is the top edge of the picture
  if (texture_) {
    const float tw = static_cast<float>(texture_->pixelWidth()), th = static_cast<float>(texture_->pixelHeight());
    // A texture of no size keeps the full 0 to 1 range instead of dividing by zero.
    if (tw > 0 && th > 0) {
      // Pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give 0.25
      // to 0.375.
      u0 = rect_.getMinX() / tw;
      u1 = rect_.getMaxX() / tw;
      v0 = rect_.getMinY() / th;
      v1 = rect_.getMaxY() / th;
    }
  }
  // Swapping the edges mirrors the pixels while the quad's corners keep their order.
  if (flippedX_) std::swap(u0, u1);
  if (flippedY_) std::swap(v0, v1);
  SpriteQuad quad;
  quad.x0 = box.getMinX();
  quad.x1 = box.getMaxX();
  quad.y0 = box.getMinY();
  quad.y1 = box.getMaxY();
  quad.uLeft = u0;
  quad.uRight = u1;
  quad.vTop = v0;
  quad.vBottom = v1;
  quad.color = color;
  // A plain rectangle is opaque at full alpha; a picture when its frame or texture is.
  quad.opaque = !texture_ || texture_->isOpaque() || (frame_ && frame_->opaque);
  renderer.drawQuad(texture_.get(), transform, quad);
}

}  // namespace engine
