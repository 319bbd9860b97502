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
// The screen: the whole design area is always on screen, scaled uniformly to fit inside the
// frame's safe area (the frame less the insets of a notch or rounded corners). Around it lies
// more of the frame, where each screen's own art goes on. Three rectangles, in design points:
//   the canvas    the whole frame: what is drawn, culled and cleared; full-screen colour layers
//                 and backgrounds cover it;
//   the safe area the canvas less the insets; the design area lies centred inside it;
//   the visible area, which the screens lay themselves out against: the design's width (the
//                 column the screens are drawn for) by the safe area's height. On a taller
//                 screen it is taller than the design; a wider one leaves the column as it is
//                 and shows the screens' art at its sides.
// A new frame size or new insets (a phone turned, a window resized) change the three at once,
// and the nodes that follow a point of the visible area or the canvas (Node::followScreen) move
// with it within the same frame.
//
//   Director* director = Director::getInstance();
//   const Size visible = director->getVisibleSize();
//   const Vec2 origin = director->getVisibleOrigin();       // the visible area's bottom-left
//   label->setPosition(origin.x + visible.width / 2, origin.y + visible.height - 40);
//   label->followScreen(Vec2(0.5f, 1));                     // stays 40 points below the top
//   director->replaceScene(ShopScene::createScene());       // at the end of this frame
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Stage.h"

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
  // Scales the design area uniformly by the smaller of the two safe-area-to-design ratios, so
  // that all of it is on screen; the rest of the frame shows the screens' own art, never bars.
  SHOW_ALL,
};

// Strips along the frame's edges, in pixels, that buttons and text must keep clear of.
struct ScreenInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const ScreenInsets& o) const {
    return top == o.top && right == o.right && bottom == o.bottom && left == o.left;
  }
};

class Director final : public Stage {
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
  // The window size in pixels; the screen's rectangles follow at once (the nodes that follow
  // them move), and from the next frame on the picture has that size.
  void setFrameSize(float pixelWidth, float pixelHeight);
  Size getFrameSize() const { return frameSize_; }
  // The safe area's insets in pixels (none until given); a nonsense value (negative, or insets
  // that leave no frame) is refused with a log line.
  void setSafeAreaInsets(const ScreenInsets& insets);
  const ScreenInsets& getSafeAreaInsets() const { return insets_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return designSize_; }
  // The application's design size (AppIdentity::designSize), given before the launch: from
  // here on the design size and the frame size (one pixel a point) until others are set, and
  // what reset() comes back to. The engine has none of its own: until one is given both sizes
  // are 0 x 0 and nothing is on screen.
  void setDefaultDesignSize(Size size);
  Size getDefaultDesignSize() const { return defaultDesignSize_; }
  // The design size.
  Size getWinSize() const override { return designSize_; }
  // The area the screens lay themselves out against (above): at least the design size.
  Size getVisibleSize() const override { return visibleSize_; }
  Vec2 getVisibleOrigin() const { return visibleOrigin_; }
  Rect getVisibleRect() const { return Rect(visibleOrigin_, visibleSize_); }
  // The whole frame, and the frame less its insets, in design points.
  Rect getCanvasRect() const override { return canvas_; }
  Rect getSafeRect() const { return safe_; }
  // The three sizes a screen lays itself out against, read at once: the visible size, the
  // window (design) size and the visible origin.
  void getScreenArea(Size& visibleSize, Size& winSize, Vec2& visibleOrigin) const {
    visibleSize = visibleSize_;
    winSize = designSize_;
    visibleOrigin = visibleOrigin_;
  }
  // Pixels per design point.
  float getDesignScale() const { return scale_; }
  // A window point in pixels (origin top-left, y down) as a design point, and back.
  Vec2 convertFramePointToDesign(const Vec2& pixelPoint) const;
  Vec2 convertDesignPointToFrame(const Vec2& designPoint) const;
  void setClearColor(const Color4B& color) { clearColor_ = color; }

  // --- Platform --------------------------------------------------------------------------
  // Set by the platform when a run starts; `outsideWindows` tells whether windows outside the
  // game (the user's browser) can be shown there.
  void setPlatform(PlatformKind kind, bool outsideWindows);
  PlatformKind getPlatform() const { return platform_; }
  // Whether a page or address may open outside the game: on the desktop platform with a display
  // (the user's browser) and in a browser page (a new tab). Headless runs and tests never open
  // anything, whatever the environment says.
  bool canOpenOutsideWindows() const override {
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
  // Draws the running scene as a frame's drawing does (a screenshot of a frame that was stepped
  // without drawing).
  void drawFrame(Renderer& renderer);
  std::uint64_t totalFrames() const { return totalFrames_; }
  // Length of the step being run (or the last one).
  float getDeltaTime() const { return deltaTime_; }

  // --- Scenes ----------------------------------------------------------------------------
  // The first scene; starts at once. With a scene already running it acts like replaceScene.
  void runWithScene(Scene* scene);
  // Replaces the running scene at the end of the current step (or of the next one when asked
  // between steps). Asked twice in one step, the last scene wins. A transition scene takes over
  // the old scene and hands over to its own incoming scene when it ends.
  void replaceScene(Scene* scene) override;
  Scene* getRunningScene() const override { return running_.get(); }
  Scene* getPendingScene() const { return pending_.get(); }

  Scheduler* getScheduler() const override { return scheduler_.get(); }
  ActionManager* getActionManager() const override { return actionManager_.get(); }
  EventDispatcher* getEventDispatcher() const override { return eventDispatcher_.get(); }

  // Drops the scenes, schedules, actions, listeners and pending objects and restores the
  // defaults (for tests), the platform included; the design and frame sizes go back to the
  // default design size. The renderer stays.
  void reset();

 private:
  Director();
  void applyPendingScene();
  // Works out the rectangles afresh; the nodes that follow them move by what changed.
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
  Rect canvas_;
  Rect safe_;
  ScreenInsets insets_;
  float scale_ = 1;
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
