// The scrolling page: dragging, the wheel, bounce, fling and clipping.
#include "engine/scene/ScrollView.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventListenerWheel.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Slides an inner container under a fixed view rectangle and draws it cut to that rectangle. The
// touch and wheel callbacks registered in init either place the container directly, as in a drag,
// or start a motion: an eased run to a target, or a fling. update advances whichever motion is on
// by the frame time, and looks at the eased run first. The limits come from minPosition and
// maxPosition, worked out from the two sizes at each use, so a resize needs no cached value
// brought up to date.
constexpr float kFlingStopSpeed = 10;     // points a second
constexpr float kFlingDecay = 3;          // per second, exponential
constexpr double kFlingWindow = 0.1;      // a release later than this after the last move is no fling
}  // namespace

ScrollView* ScrollView::create() { return makeRef<ScrollView>(); }

ScrollView* ScrollView::create(const Size& viewSize) {
  ScrollView* view = create();
  if (view) view->setContentSize(viewSize);
  return view;
}

bool ScrollView::init() {
  if (!Layer::init()) return false;
  // Screens anchor the view itself (at its top centre, say) and give it a position.
  setIgnoreAnchorPointForPosition(false);
  container_ = Layer::create();
  // The base call is needed: this class's own addChild would send the container into itself.
  Node::addChild(container_, 0);
  // Runs again now that the container exists, to make it at least as large as the view and show
  // its top.
  setContentSize(getContentSize());
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
  listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
  listener->onTouchEnded = [this](Touch*, Event*) { touchEnded(); };
  listener->onTouchCancelled = [this](Touch*, Event*) { touchEnded(); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  auto* wheel = EventListenerWheel::create();
  wheel->onScroll = [this](const Vec2& at, float notches) { return wheelScrolled(at, notches); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, this);
  // Without updates clock_ would stand still and neither an eased run nor a fling would move.
  scheduleUpdate();
  return true;
}

void ScrollView::setContentSize(const Size& size) {
  Layer::setContentSize(size);
  // Until init has made the container, only the view's own size is set.
  if (!container_) return;
  const Size& inner = container_->getContentSize();
  // The content is never smaller than the view.
  container_->setContentSize(Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
  jumpToTop();
}

void ScrollView::stretchWithScreen(const Size& size) {
  // Distance from the view's top down to the container's bottom edge, read before contentSize_
  // changes. With a view 700 high and the container at -1000 it is 1700; a view 800 high then puts
  // the container at -900, and the row at the top stays where it was.
  const float top = contentSize_.height - container_->getPositionY();
  Layer::setContentSize(size);
  // Starts from the size asked for, not the current one, so an earlier stretch does not stick when
  // the view shrinks again.
  container_->setContentSize(Size(std::max(innerAsked_.width, size.width), std::max(innerAsked_.height, size.height)));
  autoScrolling_ = flinging_ = false;
  container_->setPosition(clampInside(Vec2(container_->getPositionX(), size.height - top)));
}

void ScrollView::setInnerContainerSize(const Size& size) {
  innerAsked_ = size;
  container_->setContentSize(Size(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height)));
  jumpToTop();
}

const Size& ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { container_->setPosition(position); }
Vec2 ScrollView::getInnerContainerPosition() const { return container_->getPosition(); }

// The lowest y shows the content's top, the lowest x its right edge. For a view 700 high over
// content 2130 high, y is 700 - 2130 = -1430.
Vec2 ScrollView::minPosition() const {
  const Size& inner = container_->getContentSize();
  return Vec2(std::min(0.0f, contentSize_.width - inner.width), contentSize_.height - inner.height);
}

// The highest y, normally 0, rests the content's bottom on the view's bottom. Were the content
// shorter than the view, both y limits would be the same positive number and hold it against the
// top.
Vec2 ScrollView::maxPosition() const {
  const Size& inner = container_->getContentSize();
  return Vec2(0.0f, std::max(0.0f, contentSize_.height - inner.height));
}

// std::clamp needs its low limit not above its high one; minPosition and maxPosition keep that
// order on both axes.
Vec2 ScrollView::clampInside(Vec2 p) const {
  const Vec2 lo = minPosition(), hi = maxPosition();
  return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

void ScrollView::jumpToTop() {
  autoScrolling_ = flinging_ = false;
  container_->setPosition(Vec2(container_->getPositionX(), minPosition().y));
}

void ScrollView::jumpToBottom() {
  autoScrolling_ = flinging_ = false;
  container_->setPosition(Vec2(container_->getPositionX(), maxPosition().y));
}

void ScrollView::jumpToPercentVertical(float percent) {
  autoScrolling_ = flinging_ = false;
  const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
  const float lo = minPosition().y, hi = maxPosition().y;
  // With limits -1430 and 0, 25 percent gives -1072.5.
  container_->setPosition(Vec2(container_->getPositionX(), lo + (hi - lo) * p));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  autoScrolling_ = flinging_ = false;
  const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
  const float lo = minPosition().x, hi = maxPosition().x;
  // Runs from the high limit to the low one, because x = 0 shows the left edge. A view 640 wide
  // over content 1000 wide stands at -180 for 50 percent.
  container_->setPosition(Vec2(hi + (lo - hi) * p, container_->getPositionY()));
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
  const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
  const float lo = minPosition().y, hi = maxPosition().y;
  startAutoScroll(Vec2(container_->getPositionX(), lo + (hi - lo) * p), seconds);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds) {
  flinging_ = false;
  // A run without duration is placed at once; update would divide by that duration.
  if (seconds <= 0) {
    autoScrolling_ = false;
    container_->setPosition(target);
    return;
  }
  autoScrolling_ = true;
  autoFrom_ = container_->getPosition();
  autoTo_ = target;
  autoDuration_ = seconds;
  autoElapsed_ = 0;
}

bool ScrollView::touchBegan(Touch* touch) {
  // A second finger is refused while one drags, so one drag owns the position and the velocity.
  if (!touchEnabled_ || dragging_ || !isVisible()) return false;
  const Vec2 p = touch->getLocation();
  if (!containsWorldPoint(p) || !isWorldPointInsideClipping(p)) return false;
  dragging_ = true;
  touchId_ = touch->getId();
  // A touch catches a page that is still moving.
  autoScrolling_ = flinging_ = false;
  // A quick tap ends within kFlingWindow of lastMoveTime_, so speed left from the previous drag
  // would fling the page again.
  velocity_ = Vec2();
  lastMoveTime_ = clock_;
  return true;
}

void ScrollView::touchMoved(Touch* touch) {
  if (!dragging_) return;
  // Both points are converted before subtracting, so the step is in the view's own points even
  // when the view is scaled.
  Vec2 d = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
  if (direction_ == Direction::VERTICAL) d.x = 0;
  if (direction_ == Direction::HORIZONTAL) d.y = 0;
  Vec2 next = container_->getPosition() + d;
  // Tests the full step first. At -4 with a high limit of 0, a move of 10 would reach 6, so with
  // bounce the page goes by 5 to 1, and without it stops at 0.
  if (!(clampInside(next) == next)) {
    // Past an end the page follows the finger at half speed with bounce, not at all without.
    next = bounce_ ? container_->getPosition() + d * 0.5f : clampInside(next);
  }
  // clock_ advances only in update, so two moves between updates would be 0 seconds apart. The
  // floor of 1/60 avoids that division: 10 points then count as 600 a second.
  const double since = std::max(clock_ - lastMoveTime_, 1.0 / 60);
  velocity_ = d / static_cast<float>(since);
  lastMoveTime_ = clock_;
  container_->setPosition(next);
}

void ScrollView::touchEnded() {
  if (!dragging_) return;
  dragging_ = false;
  touchId_ = -1;
  const Vec2 pos = container_->getPosition();
  const Vec2 inside = clampInside(pos);
  // A release beyond an end goes back inside and returns before the fling test.
  if (!(inside == pos)) {
    if (bounce_) {
      startAutoScroll(inside, BOUNCE_BACK_SECONDS);
    } else {
      container_->setPosition(inside);
    }
    return;
  }
  // A finger that rests before lifting lets clock_ run on past lastMoveTime_, so its old speed is
  // dropped.
  if (inertia_ && clock_ - lastMoveTime_ <= kFlingWindow && velocity_.length() > kFlingStopSpeed) flinging_ = true;
}

bool ScrollView::wheelScrolled(const Vec2& at, float notches) {
  if (!touchEnabled_ || dragging_ || !isVisible()) return false;
  if (!containsWorldPoint(at) || !isWorldPointInsideClipping(at)) return false;
  // Turning away from the user shows what lies above (or, sideways, to the left): the container
  // moves down (right). Turns in quick succession add up from where the last one was heading.
  const Vec2 from = autoScrolling_ ? autoTo_ : container_->getPosition();
  const float step = notches * WHEEL_POINTS;
  // One notch at -500 heads for -620; a second before arrival heads for -740. Direction BOTH takes
  // the wheel vertically.
  const Vec2 by = direction_ == Direction::HORIZONTAL ? Vec2(step, 0) : Vec2(0, -step);
  startAutoScroll(clampInside(from + by), WHEEL_SECONDS);
  return true;
}

void ScrollView::update(float dt) {
  clock_ += dt;
  if (autoScrolling_) {
    autoElapsed_ += dt;
    // The cap keeps a long frame from running past the target.
    const float t = std::min(1.0f, autoElapsed_ / autoDuration_);
    // Halfway through the time, t = 0.5 gives 1 - 0.125 = 0.875 of the way.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // ease out
    container_->setPosition(autoFrom_ + (autoTo_ - autoFrom_) * eased);
    if (t >= 1) autoScrolling_ = false;
    return;
  }
  if (!flinging_) return;
  const Vec2 next = container_->getPosition() + velocity_ * dt;
  // The exponential makes the slowing depend on elapsed time, not on the frame rate. From 600
  // points a second the speed falls below kFlingStopSpeed after about 1.4 seconds.
  velocity_ = velocity_ * std::exp(-kFlingDecay * dt);
  const Vec2 inside = clampInside(next);
  if (!(inside == next)) {
    flinging_ = false;
    if (bounce_) {
      // The step past the end is shown first, so the page visibly overshoots before it eases back.
      container_->setPosition(next);
      startAutoScroll(inside, BOUNCE_BACK_SECONDS);
    } else {
      container_->setPosition(inside);
    }
    return;
  }
  container_->setPosition(next);
  if (velocity_.length() < kFlingStopSpeed) flinging_ = false;
}

void ScrollView::addChild(Node* child, int zOrder) { container_->addChild(child, zOrder); }
Node* ScrollView::getChildByTag(int tag) const { return container_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return container_->getChildByName(name); }
void ScrollView::removeChild(Node* child, bool cleanup) {
  if (child == container_) return;  // the container belongs to the view
  container_->removeChild(child, cleanup);
}
// Empties the container but keeps it, since the other methods use container_ without a null test.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { container_->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!visible_) return;
  const AffineTransform t = parentTransform * getNodeToParentTransform();
  if (!clipping_) {
    visitChildren(renderer, t);
    return;
  }
  Rect box = t.apply(Rect(Vec2(), contentSize_));
  if (renderer.hasCullRect() && renderer.isCulled(box)) {
    renderer.countCulledNode();  // everything it holds is cut to its box
    return;
  }
  Rect showing;
  // Widening needs to know how far anything can show; with no cull rectangle the box stays cut on
  // all four sides.
  if (!clipAcross_ && direction_ != Direction::BOTH && renderer.cullRect(showing)) {
    // Cut at the two ends only: across, as far as anything can show.
    if (direction_ == Direction::VERTICAL) box = Rect(showing.getMinX(), box.getMinY(), showing.size.width, box.size.height);
    else box = Rect(box.getMinX(), showing.getMinY(), box.size.width, showing.size.height);
  }
  renderer.pushClip(box);
  // Children are culled against the same box they are clipped to.
  renderer.pushCullRect(box);
  visitChildren(renderer, t);
  // Undone in reverse order of the pushes; the early returns above come before either push.
  renderer.popCullRect();
  renderer.popClip();
}

}  // namespace engine
