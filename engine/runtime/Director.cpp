// The director: design resolution, the frame step, scene replacement and the engine's managers.
#include "engine/runtime/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/action/TransitionScene.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Director* Director::getInstance() {
  // Never destroyed: nodes released during static destruction still find their managers.
  static Director* instance = new Director();
  return instance;
}

// Lets code that knows only the Stage interface reach the one director.
Stage& Stage::get() { return *Director::getInstance(); }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
  updateVisibleArea();
}

// The pointer is not owned, so the renderer must outlive its use here. With null, step runs
// without drawing.
void Director::setRenderer(Renderer* renderer) { renderer_ = renderer; }

void Director::setPlatform(PlatformKind kind, bool outsideWindows) {
  platform_ = kind;
  outsideWindows_ = outsideWindows;
}

void Director::createView(const std::string& name) {
  viewName_ = name;
  hasView_ = true;
}

void Director::setFrameSize(float pixelWidth, float pixelHeight) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(pixelWidth > 0) || !(pixelHeight > 0)) {
    log("engine: frame size %gx%g ignored", pixelWidth, pixelHeight);
    return;
  }
  frameSize_ = Size(pixelWidth, pixelHeight);
  hasView_ = true;
  updateVisibleArea();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  if (!(width > 0) || !(height > 0)) {
    log("engine: design size %gx%g ignored", width, height);
    return;
  }
  designSize_ = Size(width, height);
  updateVisibleArea();
}

void Director::setDefaultDesignSize(Size size) {
  if (!(size.width > 0) || !(size.height > 0)) {
    log("engine: default design size %gx%g ignored", size.width, size.height);
    return;
  }
  // Frame and design size are made equal, so without insets the scale is 1.
  defaultDesignSize_ = size;
  designSize_ = size;
  frameSize_ = size;
  updateVisibleArea();
}

void Director::setSafeAreaInsets(const ScreenInsets& insets) {
  // Checked against the present frame size, so a new frame size should be set before the insets
  // that belong to it.
  const bool sane = insets.top >= 0 && insets.right >= 0 && insets.bottom >= 0 && insets.left >= 0 &&
                    insets.left + insets.right < frameSize_.width && insets.top + insets.bottom < frameSize_.height;
  if (!sane) {
    log("engine: safe-area insets %g %g %g %g ignored on a %gx%g frame", insets.top, insets.right, insets.bottom,
        insets.left, frameSize_.width, frameSize_.height);
    return;
  }
  insets_ = insets;
  updateVisibleArea();
}

void Director::updateVisibleArea() {
  // Both old rectangles are read before anything changes; the scenes need old and new to work out
  // how far to move.
  const Rect oldVisible = getVisibleRect();
  const Rect oldCanvas = canvas_;
  // Also keeps the divisions below from dividing by zero. The scenes are not told of a change on
  // this path.
  if (!(designSize_.width > 0) || !(frameSize_.width > 0)) {
    // No design size given yet: nothing to map.
    scale_ = 1;
    visibleSize_ = designSize_;
    visibleOrigin_ = Vec2();
    canvas_ = safe_ = Rect(Vec2(), designSize_);
    return;
  }
  // Insets that a smaller frame no longer leaves room for are dropped.
  if (insets_.left + insets_.right >= frameSize_.width || insets_.top + insets_.bottom >= frameSize_.height)
    insets_ = ScreenInsets();
  const float safeWidth = frameSize_.width - insets_.left - insets_.right;
  const float safeHeight = frameSize_.height - insets_.top - insets_.bottom;
  // Design 400 x 600 in an 800 x 1600 frame with a top inset of 80: the safe area is 800 x 1520
  // pixels, the ratios are 2 and 2.53, and the scale is 2.
  scale_ = std::min(safeWidth / designSize_.width, safeHeight / designSize_.height);
  // The design area centred in the safe area; the visible area is its column, as tall as the
  // safe area.
  const Size safeSize(safeWidth / scale_, safeHeight / scale_);
  // In that example the safe area is 400 x 760 points. The 160 points beyond the design are split
  // evenly, so its origin is (0, -80).
  safe_ = Rect(Vec2((designSize_.width - safeSize.width) / 2, (designSize_.height - safeSize.height) / 2), safeSize);
  visibleOrigin_ = Vec2(0, safe_.origin.y);
  visibleSize_ = Size(designSize_.width, safeSize.height);
  // Only the left and bottom insets shift the origin, as it is the bottom-left corner; the top and
  // right ones show in the size. The example gives a canvas of 400 x 800 points from (0, -80).
  canvas_ = Rect(Vec2(safe_.origin.x - insets_.left / scale_, safe_.origin.y - insets_.bottom / scale_),
                 Size(frameSize_.width / scale_, frameSize_.height / scale_));
  if (running_) running_->followScreenChange(oldVisible, getVisibleRect(), oldCanvas, canvas_);
  // A scene waiting to be shown was laid out against the old rectangles too, so it has to follow
  // as well.
  if (pending_) pending_->followScreenChange(oldVisible, getVisibleRect(), oldCanvas, canvas_);
}

// Pixels run down from the top, points up from the bottom. In an 800 x 1600 frame with scale 2 and
// canvas origin (0, -80), pixel (400, 80) is the point (200, 680).
Vec2 Director::convertFramePointToDesign(const Vec2& pixelPoint) const {
  return Vec2(canvas_.origin.x + pixelPoint.x / scale_, canvas_.origin.y + (frameSize_.height - pixelPoint.y) / scale_);
}

Vec2 Director::convertDesignPointToFrame(const Vec2& designPoint) const {
  return Vec2((designPoint.x - canvas_.origin.x) * scale_, frameSize_.height - (designPoint.y - canvas_.origin.y) * scale_);
}

void Director::setAnimationInterval(double seconds) {
  if (!(seconds > 0)) {
    log("engine: animation interval %g ignored", seconds);
    return;
  }
  animationInterval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log("engine: runWithScene with a null scene ignored");
    return;
  }
  if (running_) {
    replaceScene(scene);
    return;
  }
  // Set before onEnter, so the scene already finds itself as the running one there, and a
  // replaceScene call from it becomes pending instead of starting at once.
  running_ = scene;
  scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    log("engine: replaceScene with a null scene ignored");
    return;
  }
  if (!running_) {
    runWithScene(scene);
    return;
  }
  // Only noted here; applyPendingScene makes the change at a fixed place in step, so the running
  // scene is not torn down under its own call-backs.
  pending_ = scene;
}

void Director::applyPendingScene() {
  if (!pending_) return;
  RefPtr<Scene> next = std::move(pending_);
  // Holds the outgoing scene through onExit and cleanup, after running_ has moved on.
  RefPtr<Scene> old = running_;
  if (next == old) return;
  // Done while running_ is still the old scene, so touches begun there do not carry over into the
  // new one.
  eventDispatcher_->cancelAllTouches();
  running_ = next;
  if (next->isTransition()) {
    // The transition takes the old scene over and lets it run until the hand-over.
    static_cast<TransitionScene*>(next.get())->setOutScene(old.get());
  } else if (old) {
    old->onExit();
    old->cleanup();
  }
  // A scene that is already running is not entered a second time.
  if (!next->isRunning()) next->onEnter();
}

void Director::step(float dt) {
  if (!(dt >= 0)) dt = 0;  // a strange clock never runs time backwards
  deltaTime_ = dt;
  ++totalFrames_;
  scheduler_->update(dt);
  actionManager_->update(dt);
  MainThread::drain();
  // Comes before drawing, so the new scene is on screen in this same step, ahead of the next
  // scheduler and action updates.
  applyPendingScene();
  if (renderer_ && running_) drawFrame(*renderer_);
  AutoreleasePool::getInstance().clear();
}

// Advances nothing, so a frame can be drawn again at will. The viewport is set before beginFrame,
// which binds the output with it. Adding 0.5 rounds the size: 799.6 becomes 800 pixels.
void Director::drawFrame(Renderer& renderer) {
  // The output's bottom-left pixel shows the canvas's bottom-left point.
  renderer.setViewport(static_cast<int>(frameSize_.width + 0.5f), static_cast<int>(frameSize_.height + 0.5f), scale_,
                       canvas_.origin);
  renderer.beginFrame(clearColor_);
  renderer.pushCullRect(canvas_);
  if (running_) running_->visit(renderer, AffineTransform::identity());
  renderer.popCullRect();
  renderer.endFrame();
}

void Director::reset() {
  eventDispatcher_->cancelAllTouches();
  RefPtr<Scene> old = std::move(running_);
  pending_ = nullptr;
  if (old) {
    // onExit is called only on a scene that was entered and not yet left; cleanup runs in either
    // case.
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  // Let go before the pool is cleared, so that objects the scene puts there as it goes are
  // released too.
  old = nullptr;
  AutoreleasePool::getInstance().clear();
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  eventDispatcher_->removeAllEventListeners();
  MainThread::drain();
  // Cleared again, because the posted work just drained may have created objects of its own.
  AutoreleasePool::getInstance().clear();
  insets_ = ScreenInsets();
  frameSize_ = defaultDesignSize_;
  designSize_ = defaultDesignSize_;
  platform_ = PlatformKind::NONE;
  outsideWindows_ = false;
  hasView_ = false;
  viewName_.clear();
  clearColor_ = Color4B(0, 0, 0, 255);
  animationInterval_ = 1.0 / 60;
  animationStopped_ = false;
  ending_ = false;
  totalFrames_ = 0;
  deltaTime_ = 0;
  // Comes after the sizes and insets are restored, since the rectangles are worked out from them.
  updateVisibleArea();
}

}  // namespace engine
