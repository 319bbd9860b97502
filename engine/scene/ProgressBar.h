// A bar that shows part of a sprite's picture by percentage (0..100). The midpoint is where the
// bar grows from and the change rate which axes it grows along: midpoint (0, y) with rate (1, 0)
// fills from the left, (1, y) from the right; (x, 0) with rate (0, 1) fills from the bottom.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <array>

namespace engine {

class Sprite;

class ProgressBar : public Node {
 public:
  enum class Type { BAR };

  static ProgressBar* create(Sprite* sprite);
  bool initWithSprite(Sprite* sprite);

  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& rate) { rate_ = rate; }
  const Vec2& getBarChangeRate() const { return rate_; }
  void setPercentage(float percent);
  float getPercentage() const { return percent_; }
  Sprite* getSprite() const { return sprite_.get(); }

  // The shown part of the bar in local points (origin bottom-left).
  Rect filledRect() const;

  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  RefPtr<Sprite> sprite_;
  Type type_ = Type::BAR;
  Vec2 midpoint_{0, 0.5f};
  Vec2 rate_{1, 0};
  float percent_ = 0;
  std::array<Vertex, 4> quad_{};
};

}  // namespace engine
