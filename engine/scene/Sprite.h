// A picture: an atlas frame, an image file, a part of a texture, or (empty) a plain rectangle
// of its tint colour. Drawn as one textured quad whose vertex colour is the displayed tint and
// opacity.
//
// Missing pictures: every factory answers a sprite, never null. When the frame or file cannot be
// found (the frame cache or texture cache writes one log line naming it) the sprite is a
// placeholder: it draws nothing, its size is zero (or the rectangle the caller asked for), and it
// remembers the name it was asked for. Showing a real frame later makes it a normal sprite.
// setSpriteFrame with an unknown name keeps the current picture.
//
//   Sprite* button = Sprite::createWithSpriteFrameName("btn_build_0.png");
//   button->setAnchorPoint(Vec2(0.5f, 1));
//   button->setPosition(320, 400);
//   float below = 400 - button->getContentSize().height;   // safe even for a missing frame
//   layer->addChild(button);
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"

#include <array>
#include <string>

namespace engine {

class Sprite : public Node {
 public:
  // An empty sprite; give it a size with setTextureRect.
  static Sprite* create();
  static Sprite* create(const std::string& imageFile);
  static Sprite* create(const std::string& imageFile, const Rect& rect);
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(const SpriteFramePtr& frame);
  static Sprite* createWithTexture(const TexturePtr& texture);
  static Sprite* createWithTexture(const TexturePtr& texture, const Rect& rect);

  bool init() override;
  bool initWithFile(const std::string& imageFile);
  bool initWithFile(const std::string& imageFile, const Rect& rect);
  bool initWithSpriteFrameName(const std::string& frameName);
  bool initWithSpriteFrame(const SpriteFramePtr& frame);
  bool initWithTexture(const TexturePtr& texture, const Rect& rect);
  // Makes this sprite the stand-in for a picture that could not be had: it draws nothing and
  // is `size` large. The factories do this when their init fails.
  bool initAsPlaceholder(const std::string& pictureName, const Size& size = Size());
  bool isPlaceholder() const { return placeholder_; }
  // The atlas frame or image file the sprite shows (or was asked for, as a placeholder); empty
  // for sprites made from a texture or without a picture.
  const std::string& getPictureName() const { return pictureName_; }

  // Shows another atlas frame; false (picture unchanged) when it is not loaded.
  bool setSpriteFrame(const std::string& frameName);
  void setSpriteFrame(const SpriteFramePtr& frame);
  const SpriteFramePtr& getSpriteFrame() const { return frame_; }
  // Whether the sprite shows that frame.
  bool isFrameDisplayed(const SpriteFramePtr& frame) const { return frame_ && frame_ == frame; }

  // The part of the texture shown, in texture pixels (origin top-left); the content size follows.
  // On an empty sprite it only sets the size of the rectangle drawn.
  void setTextureRect(const Rect& rect);
  // The same for a picture whose transparent border was trimmed: the content size becomes the
  // original size and the rectangle is drawn at `offset` (pixels, origin top-left) inside it.
  void setTextureRect(const Rect& rect, const Size& originalSize, const Vec2& offset);
  const Rect& getTextureRect() const { return rect_; }
  // Where the texture rectangle is drawn inside the content box, local points (origin
  // bottom-left), before any flip; the whole box for an untrimmed picture.
  Rect pictureRect() const;
  const TexturePtr& getTexture() const { return texture_; }
  void setTexture(const TexturePtr& texture);

  void draw(Renderer& renderer, const AffineTransform& transform) override;

 protected:
  // Draws the picture stretched over `box`, a rectangle in the points `transform` maps from
  // (mirrored as the sprite is flipped); draw gives it the picture's place in the sprite's own
  // box. A sprite drawn in its parent's points, over a box that shares an edge with the parent's
  // picture, meets that picture on the very same pixels.
  void drawInBox(Renderer& renderer, const AffineTransform& transform, const Rect& box);

  TexturePtr texture_;
  SpriteFramePtr frame_;
  Rect rect_;
  Size originalSize_;  // the untrimmed picture, pixels
  Vec2 offset_;        // rect_'s top-left inside it, pixels, origin top-left
  std::string pictureName_;
  bool placeholder_ = false;
};

}  // namespace engine
