// The director: design resolution, the frame step, scene replacement and the engine's managers.
#include "engine/platform/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/action/TransitionScene.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

// Advances the game one step at a time and maps design points to window pixels. The size setters
// feed updateVisibleArea(), whose scale, origin and letterbox serve both the viewport in step()
// and the conversion of input points. The first scene enters at once; later ones wait in pending_
// until step() swaps them in, after the updates and before drawing. reset() empties the managers
// but keeps the objects, so pointers to them stay valid.
Director* Director::getInstance() {
  // Never destroyed: nodes released during static destruction still find their managers.
  static Director* instance = new Director();
  return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
  updateVisibleArea();
}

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
  defaultDesignSize_ = size;
  designSize_ = size;
  frameSize_ = size;
  updateVisibleArea();
}

// Turning it on freezes the area as last computed; turning it off fits the area to the current
// frame at once.
void Director::keepVisibleArea(bool keep) {
  keepVisibleArea_ = keep;
  if (!keep) updateVisibleArea();
}

void Director::updateVisibleArea() {
  if (!(designSize_.width > 0) || !(frameSize_.width > 0)) {
    // No design size given yet: nothing to map.
    scale_ = 1;
    visibleSize_ = designSize_;
    visibleOrigin_ = Vec2();
    letterbox_ = Vec2();
    return;
  }
  if (keepVisibleArea_) {
    // The same area, as large as fits, centred between bars.
    scale_ = std::min(frameSize_.width / visibleSize_.width, frameSize_.height / visibleSize_.height);
    letterbox_ = Vec2((frameSize_.width - visibleSize_.width * scale_) / 2,
                      (frameSize_.height - visibleSize_.height * scale_) / 2);
    return;
  }
  // No border: fill the screen with the larger ratio; what overflows is cut off evenly.
  scale_ = std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
  visibleSize_ = Size(frameSize_.width / scale_, frameSize_.height / scale_);
  visibleOrigin_ = Vec2((designSize_.width - visibleSize_.width) / 2, (designSize_.height - visibleSize_.height) / 2);
  letterbox_ = Vec2();
}

// Takes off the bar, undoes the scale and turns y upwards. With that 1200 x 1920 frame, pixel (60,
// 1920) gives (50, 0), the visible origin.
Vec2 Director::convertFramePointToDesign(const Vec2& pixelPoint) const {
  return Vec2(visibleOrigin_.x + (pixelPoint.x - letterbox_.x) / scale_,
              visibleOrigin_.y + (frameSize_.height - letterbox_.y - pixelPoint.y) / scale_);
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
  // Set before onEnter, so the scene already finds itself as the running one there.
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
  pending_ = scene;
}

void Director::applyPendingScene() {
  if (!pending_) return;
  // Taken out before any scene call-back runs, so a replaceScene made in onExit or onEnter waits
  // for the next step instead of being lost.
  RefPtr<Scene> next = std::move(pending_);
  RefPtr<Scene> old = running_;
  if (next == old) return;
  // Touches are cancelled while the old scene is still running, before its exit.
  eventDispatcher_->cancelAllTouches();
  running_ = next;
  if (next->isTransition()) {
    // The transition takes the old scene over and lets it run until the hand-over.
    static_cast<TransitionScene*>(next.get())->setOutScene(old.get());
  } else if (old) {
    old->onExit();
    old->cleanup();
  }
  if (!next->isRunning()) next->onEnter();
}

void Director::step(float dt) {
  // The negated test also turns NaN into 0.
  if (!(dt >= 0)) dt = 0;  // a strange clock never runs time backwards
  deltaTime_ = dt;
  ++totalFrames_;
  scheduler_->update(dt);
  actionManager_->update(dt);
  MainThread::drain();
  applyPendingScene();
  if (renderer_ && running_) {
    // The bars of a letter-boxed area: the design point at the output's bottom-left corner lies
    // that far outside the visible area, and nothing is drawn over them.
    const bool boxed = letterbox_.x > 0 || letterbox_.y > 0;
    renderer_->setViewport(static_cast<int>(frameSize_.width + 0.5f), static_cast<int>(frameSize_.height + 0.5f),
                           scale_, visibleOrigin_ - letterbox_ * (1 / scale_));
    renderer_->beginFrame(clearColor_);
    // The clip keeps the picture off the bars and is needed only when there are some; the pops
    // mirror the pushes.
    if (boxed) renderer_->pushClip(getVisibleRect());
    renderer_->pushCullRect(getVisibleRect());
    running_->visit(*renderer_, AffineTransform::identity());
    renderer_->popCullRect();
    if (boxed) renderer_->popClip();
    renderer_->endFrame();
  }
  // Cleared last, so objects made during the updates live through the drawing.
  AutoreleasePool::getInstance().clear();
}

void Director::reset() {
  eventDispatcher_->cancelAllTouches();
  RefPtr<Scene> old = std::move(running_);
  pending_ = nullptr;
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  // The scene's last reference here goes before the managers are emptied. Posted work drained
  // below may create objects of its own, hence the second clearing of the pool.
  old = nullptr;
  AutoreleasePool::getInstance().clear();
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  eventDispatcher_->removeAllEventListeners();
  MainThread::drain();
  AutoreleasePool::getInstance().clear();
  keepVisibleArea_ = false;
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
  updateVisibleArea();
}

}  // namespace engine
