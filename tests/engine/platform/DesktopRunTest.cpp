// A whole desktop run on SDL's window-less "dummy" video driver: the mouse as one finger in
// design points, Escape as the back key, minimise and restore as background and foreground,
// and closing the window as background then the end; no input while minimised.
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

SDL_Window* gameWindow() {
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.windowID = SDL_GetWindowID(gameWindow());
  SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = SDL_GetWindowID(gameWindow());
  SDL_PushEvent(&e);
}

void pushKeyUp(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.windowID = SDL_GetWindowID(gameWindow());
  SDL_PushEvent(&e);
}

// After a few frames it plays a short session through the window's event queue.
class DesktopApp : public Application {
 public:
  std::vector<std::string> hooks;
  std::vector<Vec2> touches;
  int backKeys = 0;
  int framesBeforeQuit = -1;
  int frames = 0;
  std::string title;
  Size frameSize;
  PlatformKind platform = PlatformKind::NONE;
  bool outsideWindows = true;

  AppIdentity identity() const override { return {"桌面测试", "engine-desktop-test", "", ""}; }
  bool applicationDidFinishLaunching() override {
    hooks.push_back("launch");
    Director* director = Director::getInstance();
    title = director->getViewName();
    frameSize = director->getFrameSize();
    platform = director->getPlatform();
    outsideWindows = director->canOpenOutsideWindows();
    Scene* scene = Scene::create();
    auto* finger = EventListenerTouchOneByOne::create();
    finger->onTouchBegan = [this](Touch* t, Event*) {
      touches.push_back(t->getLocation());
      return true;
    };
    finger->onTouchEnded = [this](Touch* t, Event*) { touches.push_back(t->getLocation()); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(finger, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event*) { backKeys += k == KeyCode::BACK; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    scene->schedule(
        [this](float) {
          if (++frames != 3) return;
          // The middle of the window, a click, the back key, a trip to the background, closing.
          int w = 0, h = 0;
          SDL_GetWindowSize(gameWindow(), &w, &h);
          pushMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
          pushMouse(SDL_MOUSEBUTTONUP, w / 4, h / 4);
          pushKeyUp(SDLK_ESCAPE);
          pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
          // Nothing reaches the game while it is minimised.
          pushMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
          pushMouse(SDL_MOUSEBUTTONUP, w / 2, h / 2);
          pushKeyUp(SDLK_ESCAPE);
          pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        },
        0, "session");
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {
    hooks.push_back("background");
    Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    hooks.push_back("foreground");
    Director::getInstance()->startAnimation();
  }
};

TEST(DesktopRunTest, WindowEventsBecomeTouchesKeysAndLifecycleHooks) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  DesktopApp app;
  char name[] = "desktop";
  char* argv[] = {name, nullptr};
  ASSERT_EQ(runApplication(app, 1, argv), 0);

  EXPECT_EQ(app.title, "桌面测试") << "the application names its window";
  EXPECT_EQ(app.frameSize, Size(405, 720));
  EXPECT_EQ(app.platform, PlatformKind::DESKTOP);
  EXPECT_FALSE(app.outsideWindows) << "SDL's dummy driver is no display for a browser";
  EXPECT_EQ(app.hooks, (std::vector<std::string>{"launch", "background", "foreground", "background"}));
  EXPECT_EQ(app.backKeys, 1);
  // 405 x 720 shows the design area at 720 / 1136 a point, cut by half a point at each side.
  ASSERT_EQ(app.touches.size(), 2u);
  EXPECT_NEAR(app.touches[0].x, 320, 1.5);
  EXPECT_NEAR(app.touches[0].y, 568, 1.5);
  EXPECT_NEAR(app.touches[1].x, 160, 1.5);
  EXPECT_NEAR(app.touches[1].y, 852, 1.5);
  EXPECT_GE(app.frames, 3);
}

}  // namespace
}  // namespace engine
