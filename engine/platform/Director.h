// The director: the one object that runs the game's frames. It holds the running scene, the
// design resolution and its mapping to the window, the scheduler, the action manager and the
// event dispatcher, and it draws through the renderer the platform gives it.
//
// One frame, Director::step(dt), runs in this order:
//   1. the scheduler: per-frame updates, then timed and one-shot call-backs;
//   2. the actions of every running node;
//   3. engine::MainThread::drain(): delivered HTTP completions and other posted work;
//   4. a pending scene replacement (the old scene's onExit and clean-up, the new one's onEnter);
//   5. drawing of the running scene, when a renderer is set;
//   6. the autorelease pool: objects created and not kept during the frame are released.
// Input is dispatched by the platform between steps, through getEventDispatcher().
//
//   Director* director = Director::getInstance();
//   const Size visible = director->getVisibleSize();
//   const Vec2 origin = director->getVisibleOrigin();       // the visible area's bottom-left
//   label->setPosition(origin.x + visible.width / 2, origin.y + visible.height - 40);
//   director->replaceScene(ShopScene::createScene());       // at the end of this frame
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// The platform that runs the frames, set by it for the length of a run.
enum class PlatformKind {
  NONE,      // no platform runs (unit tests, tools)
  DESKTOP,   // an SDL2 window
  HEADLESS,  // no window: scripted runs and tests
  WEB,       // a browser page's canvas
};

enum class ResolutionPolicy {
  // Scales the design area uniformly by the larger of the two screen-to-design ratios so that it
  // fills the screen; what overflows is cut off, never letter-boxed.
  NO_BORDER,
};

class Director {
 public:
  static Director* getInstance();

  // --- Display ---------------------------------------------------------------------------
  void setRenderer(Renderer* renderer);
  Renderer* getRenderer() const { return renderer_; }
  // The view (window) exists once the platform has given its size or createView was called.
  bool hasView() const { return hasView_; }
  // Records the view's name (the window title); keeps the frame size if one was set.
  void createView(const std::string& name);
  const std::string& getViewName() const { return viewName_; }
  // The window size in pixels. Normally the no-border policy then decides the visible area
  // afresh; while the visible area is kept (below), the same area is scaled to fit the new size
  // instead, centred, with bars of the clear colour where the shapes differ.
  void setFrameSize(float pixelWidth, float pixelHeight);
  // Keeps the visible area as it stands through later frame sizes. Screens lay themselves out
  // once, against the visible area of the moment they are built, so a desktop window resized
  // after launch must not move the area under them: it is letter-boxed instead.
  void keepVisibleArea(bool keep);
  bool isVisibleAreaKept() const { return keepVisibleArea_; }
  // Pixels of bar left and below the picture (0, 0 unless the kept area is letter-boxed).
  Vec2 getLetterbox() const { return letterbox_; }
  Size getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return designSize_; }
  // The application's design size (AppIdentity::designSize), given before the launch: from
  // here on the design size and the frame size (one pixel a point) until others are set, and
  // what reset() comes back to. The engine has none of its own: until one is given both sizes
  // are 0 x 0 and nothing is on screen.
  void setDefaultDesignSize(Size size);
  Size getDefaultDesignSize() const { return defaultDesignSize_; }
  // The design size.
  Size getWinSize() const { return designSize_; }
  // The part of the design area that is on screen.
  Size getVisibleSize() const { return visibleSize_; }
  Vec2 getVisibleOrigin() const { return visibleOrigin_; }
  Rect getVisibleRect() const { return Rect(visibleOrigin_, visibleSize_); }
  // The three sizes a screen lays itself out against, read at once: the visible size, the
  // window (design) size and the visible origin.
  void getScreenArea(Size& visibleSize, Size& winSize, Vec2& visibleOrigin) const {
    visibleSize = visibleSize_;
    winSize = designSize_;
    visibleOrigin = visibleOrigin_;
  }
  // Pixels per design point.
  float getDesignScale() const { return scale_; }
  // A window point in pixels (origin top-left, y down) as a design point.
  Vec2 convertFramePointToDesign(const Vec2& pixelPoint) const;
  void setClearColor(const Color4B& color) { clearColor_ = color; }

  // --- Platform --------------------------------------------------------------------------
  // Set by the platform when a run starts; `outsideWindows` tells whether windows outside the
  // game (the user's browser) can be shown there.
  void setPlatform(PlatformKind kind, bool outsideWindows);
  PlatformKind getPlatform() const { return platform_; }
  // Whether a page or address may open outside the game: on the desktop platform with a display
  // (the user's browser) and in a browser page (a new tab). Headless runs and tests never open
  // anything, whatever the environment says.
  bool canOpenOutsideWindows() const {
    return (platform_ == PlatformKind::DESKTOP || platform_ == PlatformKind::WEB) && outsideWindows_;
  }

  // --- Frames ----------------------------------------------------------------------------
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }
  // While stopped the platform runs no step.
  void stopAnimation() { animationStopped_ = true; }
  void startAnimation() { animationStopped_ = false; }
  bool isAnimationStopped() const { return animationStopped_; }
  // Asks the platform to end the application after this frame.
  void end() { ending_ = true; }
  bool isEnding() const { return ending_; }
  void step(float dt);
  std::uint64_t totalFrames() const { return totalFrames_; }
  // Length of the step being run (or the last one).
  float getDeltaTime() const { return deltaTime_; }

  // --- Scenes ----------------------------------------------------------------------------
  // The first scene; starts at once. With a scene already running it acts like replaceScene.
  void runWithScene(Scene* scene);
  // Replaces the running scene at the end of the current step (or of the next one when asked
  // between steps). Asked twice in one step, the last scene wins. A transition scene takes over
  // the old scene and hands over to its own incoming scene when it ends.
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return running_.get(); }
  Scene* getPendingScene() const { return pending_.get(); }

  Scheduler* getScheduler() const { return scheduler_.get(); }
  ActionManager* getActionManager() const { return actionManager_.get(); }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

  // Drops the scenes, schedules, actions, listeners and pending objects and restores the
  // defaults (for tests), the platform included; the design and frame sizes go back to the
  // default design size. The renderer stays.
  void reset();

 private:
  Director();
  void applyPendingScene();
  void updateVisibleArea();

  Renderer* renderer_ = nullptr;
  PlatformKind platform_ = PlatformKind::NONE;
  bool outsideWindows_ = false;
  bool hasView_ = false;
  std::string viewName_;
  Size defaultDesignSize_;
  Size frameSize_;
  Size designSize_;
  Size visibleSize_;
  Vec2 visibleOrigin_;
  float scale_ = 1;
  bool keepVisibleArea_ = false;
  Vec2 letterbox_;
  Color4B clearColor_{0, 0, 0, 255};
  double animationInterval_ = 1.0 / 60;
  bool animationStopped_ = false;
  bool ending_ = false;
  std::uint64_t totalFrames_ = 0;
  float deltaTime_ = 0;

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<EventDispatcher> eventDispatcher_;
  RefPtr<Scene> running_;
  RefPtr<Scene> pending_;
};

}  // namespace engine
