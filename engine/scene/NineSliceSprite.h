// A frame picture cut into nine parts so that it can be drawn at any size: the four corners keep
// their size, the edges stretch along their length, the centre stretches both ways. Made from an
// atlas frame (or image file), the part of it to use and the centre rectangle inside that part,
// both in pixels with the origin at the top-left. When the size is smaller than two corners, the
// corners shrink in proportion.
//
// A missing frame or file (one log line from the cache), or a centre that does not fit, gives a
// placeholder instead of null: it draws nothing, starts at the size of the source rectangle
// asked for (zero without one) and takes any size given to it, so a window built on it still
// lays out.
//
//   NineSliceSprite* frame = NineSliceSprite::createWithSpriteFrameName(
//       "window_waku.png", Rect(0, 0, 180, 180), Rect(60, 60, 60, 60));
//   frame->setContentSize(Size(530, 680));
//   frame->setPosition(320, 568);
//   modal->addChild(frame);
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"

#include <array>
#include <string>

namespace engine {

class NineSliceSprite : public Node {
 public:
  struct Slice {
    Rect dest;    // in the node's local points (origin bottom-left)
    Rect source;  // in texture pixels (origin top-left)
  };

  static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName, const Rect& sourceRect,
                                                     const Rect& centerRect);
  static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName, const Rect& centerRect);
  static NineSliceSprite* create(const std::string& imageFile, const Rect& sourceRect, const Rect& centerRect);
  bool initWithTexture(const TexturePtr& texture, const Rect& frameRect, const Rect& sourceRect,
                       const Rect& centerRect);
  // A frame that draws nothing, `size` large (what the factories answer when the picture is
  // missing).
  bool initAsPlaceholder(const Size& size);
  bool isPlaceholder() const { return !texture_; }

  // The nine parts for the current size, row by row from the top-left.
  std::array<Slice, 9> slices() const;
  const Rect& getCenterRect() const { return center_; }

  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  TexturePtr texture_;
  Rect source_;  // the part of the texture used, in texture pixels
  Rect center_;  // relative to source_
  std::array<Vertex, 16> vertices_{};
};

}  // namespace engine
