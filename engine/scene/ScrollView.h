// A scrolling page: a view rectangle (its content size) through which an inner container,
// usually taller, is seen. Children added to the scroll view go into the inner container, and
// are found there by tag and name. A drag inside the view moves the container; with bounce on it
// may be dragged past its ends and eases back when released; a released fling keeps moving and
// slows down. The mouse wheel over the view scrolls it by WHEEL_POINTS a notch, within its ends. Drawing is clipped to the view rectangle, and touches outside it do not reach
// the buttons of the container.
//
// Unlike other layers, a scroll view is placed by its anchor: anchored at its top centre, its
// position is the middle of its top edge. The container inside is a layer at the view's
// bottom-left; a layer added to the view without a position lies on the container's origin
// whatever its anchor.
//
//   ScrollView* list = ScrollView::create(Size(640, 700));
//   list->setAnchorPoint(Vec2(0.5f, 1));
//   list->setPosition(320, 900);
//   list->setBounceEnabled(true);
//   list->setInnerContainerSize(Size(640, 2130));
//   Layer* page = Layer::create();
//   page->setContentSize(Size(640, 2130));
//   page->setAnchorPoint(Vec2(0.5f, 1));         // the anchor does not move a layer
//   list->addChild(page, 13, 13);
//
// Buttons on the page that do not swallow their touches let the page scroll under them; a page
// can tell a tap from a scroll by comparing getInnerContainerPosition() at touch-down and
// touch-up.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class Touch;

class ScrollView : public Layer {
 public:
  enum class Direction { VERTICAL, HORIZONTAL, BOTH };

  static ScrollView* create();
  static ScrollView* create(const Size& viewSize);
  bool init() override;

  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }
  Layer* getInnerContainer() const { return container_; }
  // Also shows the top of the new content.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  void setInnerContainerPosition(const Vec2& position);
  Vec2 getInnerContainerPosition() const;

  void jumpToTop();
  void jumpToBottom();
  // 0 shows the top of the content, 100 its bottom.
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  // Scrolls there over `seconds` with an ease.
  void scrollToPercentVertical(float percent, float seconds);

  void setBounceEnabled(bool enabled) { bounce_ = enabled; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
  bool isInertiaScrollEnabled() const { return inertia_; }
  void setClippingEnabled(bool enabled) { clipping_ = enabled; }
  bool isClippingEnabled() const { return clipping_; }
  // Whether the clip also cuts across the scrolling direction (by default it does). Off, a list
  // that scrolls up and down is cut only at its top and bottom, so that what its rows carry
  // beyond the view's sides (their wall and floor going on into the screen's margins) shows to
  // the edges of the screen. Touches still reach the rows only inside the view.
  void setClippingAcross(bool across) { clipAcross_ = across; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  // Whether a finger is dragging the page or it is still moving by itself.
  bool isScrolling() const { return dragging_ || autoScrolling_; }

  using Layer::addChild;
  using Layer::getChildByName;
  using Layer::getChildByTag;
  void addChild(Node* child, int zOrder) override;
  Node* getChildByTag(int tag) const override;
  Node* getChildByName(const std::string& name) const override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  void setContentSize(const Size& size) override;
  // A new view size from the screen: the row at the view's top stays there, within the ends.
  void stretchWithScreen(const Size& size) override;
  bool clipsChildren() const override { return clipping_; }
  void update(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

  // Time a released page takes to ease back inside its bounds.
  static constexpr float BOUNCE_BACK_SECONDS = 0.3f;
  // What one notch of the wheel scrolls, and how long the page takes to get there.
  static constexpr float WHEEL_POINTS = 120.0f;
  static constexpr float WHEEL_SECONDS = 0.12f;

 private:
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded();
  bool wheelScrolled(const Vec2& at, float notches);
  // Container positions allowed without bounce.
  Vec2 minPosition() const;
  Vec2 maxPosition() const;
  Vec2 clampInside(Vec2 p) const;
  void startAutoScroll(Vec2 target, float seconds);

  Layer* container_ = nullptr;
  Size innerAsked_;  // the content's own size; the container is at least the view's
  Direction direction_ = Direction::VERTICAL;
  bool bounce_ = false;
  bool inertia_ = true;
  bool clipping_ = true;
  bool clipAcross_ = true;
  bool touchEnabled_ = true;
  bool dragging_ = false;
  int touchId_ = -1;
  Vec2 velocity_;  // points a second, from the last moves
  double lastMoveTime_ = 0;
  double clock_ = 0;
  bool autoScrolling_ = false;
  Vec2 autoFrom_, autoTo_;
  float autoDuration_ = 0, autoElapsed_ = 0;
  bool flinging_ = false;
};

}  // namespace engine
