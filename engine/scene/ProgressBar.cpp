// Progress bars cut from a sprite's picture.
#include "engine/scene/ProgressBar.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace engine {

// Draws a fraction of a sprite's picture as one textured quad. The bar holds the sprite without
// adding it as a child; draw reads its texture, rectangle, tint and opacity anew, so changes to it
// show at the next draw. filledRect turns percentage, midpoint and rate into a local rectangle,
// and draw cuts that to the picture's area and maps it to texture coordinates. initWithSprite must
// have succeeded before draw, which uses the sprite unchecked.
ProgressBar* ProgressBar::create(Sprite* sprite) {
  auto* bar = new ProgressBar();
  if (!bar->initWithSprite(sprite)) {
    bar->release();
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
  if (!sprite) {
    log("engine: a progress bar needs a sprite");
    return false;
  }
  sprite_ = sprite;
  anchor_ = Vec2(0.5f, 0.5f);
  setContentSize(sprite->getContentSize());
  return true;
}

// Fractions within 0..1 keep the filled rectangle inside the content box at every percentage.
void ProgressBar::setMidpoint(const Vec2& midpoint) {
  midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressBar::setPercentage(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

// A changing axis starts at midpoint * (1 - fraction). For a bar 200 points wide at 25 percent,
// midpoint x 1 shows 150..200 and midpoint x 0.5 shows 75..125. Only whether a rate is above zero
// matters, not how large it is.
Rect ProgressBar::filledRect() const {
  const float a = percent_ / 100;
  const Size& s = contentSize_;
  // Along an axis that changes, the shown fraction is a and it grows from the midpoint.
  const float fx = rate_.x > 0 ? a : 1, fy = rate_.y > 0 ? a : 1;
  const float x0 = midpoint_.x * (1 - fx), y0 = midpoint_.y * (1 - fy);
  return Rect(x0 * s.width, y0 * s.height, fx * s.width, fy * s.height);
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& transform) {
  Rect r = filledRect();
  // Only the part of the bar that the picture covers is drawn (a trimmed frame leaves a margin).
  const Size& s = contentSize_;
  const Size& spriteSize = sprite_->getContentSize();
  Rect box = sprite_->pictureRect();
  // pictureRect is measured in the sprite's content box, so it is scaled to the bar's size, which
  // was copied at init and may differ by now. A sprite without a size would mean dividing by zero,
  // so its picture counts as the whole bar.
  if (spriteSize.width > 0 && spriteSize.height > 0) {
    const float kx = s.width / spriteSize.width, ky = s.height / spriteSize.height;
    box = Rect(box.getMinX() * kx, box.getMinY() * ky, box.size.width * kx, box.size.height * ky);
  } else {
    box = Rect(Vec2(), s);
  }
  {
    const float x0 = std::max(r.getMinX(), box.getMinX()), x1 = std::min(r.getMaxX(), box.getMaxX());
    const float y0 = std::max(r.getMinY(), box.getMinY()), y1 = std::min(r.getMaxY(), box.getMaxY());
    r = Rect(x0, y0, x1 - x0, y1 - y0);
  }
  const std::uint8_t alpha = static_cast<std::uint8_t>(getDisplayedOpacity() * sprite_->getOpacity() / 255);
  // Where the two rectangles do not overlap, the size is zero or negative. Leaving here also means
  // box has a positive width and height for the divisions in uv.
  if (r.size.width <= 0 || r.size.height <= 0 || alpha == 0) return;
  const Color3B own = getDisplayedColor(), pic = sprite_->getColor();
  const Color4B color(Color3B{static_cast<std::uint8_t>(own.r * pic.r / 255), static_cast<std::uint8_t>(own.g * pic.g / 255),
                              static_cast<std::uint8_t>(own.b * pic.b / 255)},
                      alpha);
  const Texture* texture = sprite_->getTexture().get();
  const Rect& tr = sprite_->getTextureRect();
  float tw = 1, th = 1;
  if (texture && texture->pixelWidth() > 0 && texture->pixelHeight() > 0) {
    tw = static_cast<float>(texture->pixelWidth());
    th = static_cast<float>(texture->pixelHeight());
  }
  // Local point -> texture coordinate (the texture's v runs downwards).
  auto uv = [&](float x, float y) {
    if (!texture) return Vec2();
    return Vec2((tr.getMinX() + (x - box.getMinX()) / box.size.width * tr.size.width) / tw,
                (tr.getMaxY() - (y - box.getMinY()) / box.size.height * tr.size.height) / th);
  };
  const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
  quad_[0] = Vertex{transform.apply({x0, y0}), color, uv(x0, y0)};
  quad_[1] = Vertex{transform.apply({x1, y0}), color, uv(x1, y0)};
  quad_[2] = Vertex{transform.apply({x0, y1}), color, uv(x0, y1)};
  quad_[3] = Vertex{transform.apply({x1, y1}), color, uv(x1, y1)};
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  renderer.drawTriangles(texture, quad_.data(), 4, kIndices, 6);
}

}  // namespace engine
