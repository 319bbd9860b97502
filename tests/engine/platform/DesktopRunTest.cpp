// A whole desktop run on SDL's window-less "dummy" video driver: the mouse as one finger in
// design points, its wheel scrolling the page under it, Escape as the back key, F11 and
// Alt+Enter switching full screen, minimise and restore as background and foreground, and
// closing the window as background then the end; no input while minimised. The first window
// takes the design's shape, as tall as the display allows, and may then take any shape. The
// clipboard is SDL's.
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/runtime/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"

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

void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.windowID = SDL_GetWindowID(gameWindow());
  SDL_PushEvent(&e);
}

void pushKeyUp(SDL_Keycode key) { pushKey(SDL_KEYUP, key); }

void pushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void pushWheel(int x, int y, float notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(gameWindow());
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.preciseY = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  SDL_PushEvent(&e);
}

// Runs the application on SDL's dummy drivers, with no options; its exit code.
int runOnDummyDrivers(Application& app) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  char name[] = "desktop";
  char* argv[] = {name, nullptr};
  return runApplication(app, 1, argv);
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
          pushQuit();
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
  DesktopApp app;
  ASSERT_EQ(runOnDummyDrivers(app), 0);

  EXPECT_EQ(app.title, "桌面测试") << "the application names its window";
  // The design's shape, a little less tall than the display's usable area.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_NEAR(app.frameSize.width / app.frameSize.height, 640.0 / 1136.0, 0.003);
  EXPECT_LT(app.frameSize.height, usable.h);
  EXPECT_GT(app.frameSize.height, usable.h * 0.8);
  EXPECT_EQ(app.platform, PlatformKind::DESKTOP);
  EXPECT_FALSE(app.outsideWindows) << "SDL's dummy driver is no display for a browser";
  EXPECT_EQ(app.hooks, (std::vector<std::string>{"launch", "background", "foreground", "background"}));
  EXPECT_EQ(app.backKeys, 1);
  // The middle of the window and a quarter of the way in, in design points.
  ASSERT_EQ(app.touches.size(), 2u);
  EXPECT_NEAR(app.touches[0].x, 320, 1.5);
  EXPECT_NEAR(app.touches[0].y, 568, 1.5);
  EXPECT_NEAR(app.touches[1].x, 160, 1.5);
  EXPECT_NEAR(app.touches[1].y, 852, 1.5);
  EXPECT_GE(app.frames, 3);
}

// Writes a text to the clipboard, reads it back once that is done, then quits.
class ClipboardDesktopApp : public Application {
 public:
  std::vector<std::string> answers;

  AppIdentity identity() const override { return {"剪贴板", "engine-desktop-clipboard-test", "", ""}; }
  bool applicationDidFinishLaunching() override {
    Scene* scene = Scene::create();
    scene->scheduleOnce(
        [this](float) {
          Clipboard::current().writeText("LO1-桌面", [this](const Clipboard::Answer& written) {
            answers.push_back(written.status == Clipboard::Status::Done ? "written" : "refused " + written.reason);
            Clipboard::current().readText([this](const Clipboard::Answer& read) {
              answers.push_back(read.status == Clipboard::Status::Done ? "read " + read.text : "not read");
              pushQuit();
            });
          });
        },
        0.05f, "copy");
    Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST(DesktopRunTest, TheClipboardIsTheDesktops) {
  ClipboardDesktopApp app;
  ASSERT_EQ(runOnDummyDrivers(app), 0);
  EXPECT_EQ(app.answers, (std::vector<std::string>{"written", "read LO1-桌面"}));
  EXPECT_NE(dynamic_cast<MemoryClipboard*>(&Clipboard::current()), nullptr)
      << "the run's end puts the clipboard in memory back";
}

TEST(DesktopRunTest, TheFirstWindowHasTheDesignsShapeAsTallAsTheDisplayAllows) {
  const double aspect = 640.0 / 1136.0;
  const struct {
    const char* display;
    int usableWidth, usableHeight;
    int width, height;
  } cases[] = {
      {"a 1920 x 1080 screen with a panel", 1920, 1040, 527, 936},
      {"a 1366 x 768 laptop with a panel", 1366, 728, 369, 655},
      {"a small 800 x 600 screen", 800, 600, 304, 540},
      {"a narrow tall screen: the width decides", 720, 1280, 648, 1150},
      {"a display that tells nothing", 0, 0, 405, 720},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    DesktopWindow::initialSize(c.usableWidth, c.usableHeight, aspect, w, h);
    EXPECT_EQ(w, c.width) << c.display;
    EXPECT_EQ(h, c.height) << c.display;
  }
}

// A window the player resizes, to a landscape shape and then a tall narrow one: the screen follows
// each new size in the frame after it (the canvas is the whole window: no bars), and a click lands
// on the design point under the mouse. The design is 640 x 1136.
class ResizeApp : public Application {
 public:
  struct Seen {
    Size frame;
    Rect canvas, visible;
    float topLabelY = 0;                  // a node 40 points below the visible area's top
    std::vector<Vec2> touches;            // where the clicks below landed, in design points
  };
  // The window sizes, and the pixels clicked in each: the middle and two opposite corners.
  const std::vector<std::pair<int, int>> sizes = {{844, 390}, {400, 1000}};
  std::vector<Seen> seen;
  int frames = 0;

  AppIdentity identity() const override { return {"窗口测试", "engine-resize-test", "", ""}; }
  bool applicationDidFinishLaunching() override {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    auto* top = Node::create();
    top->setPosition(director->getVisibleOrigin().x + 320, director->getVisibleOrigin().y + director->getVisibleSize().height - 40);
    top->followScreen(Vec2(0.5f, 1));
    scene->addChild(top);
    auto* finger = EventListenerTouchOneByOne::create();
    finger->onTouchBegan = [this](Touch* t, Event*) {
      if (!seen.empty()) seen.back().touches.push_back(t->getLocation());
      return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(finger, scene);
    scene->schedule(
        [this, director, top](float) {
          // Every fifth frame: note what the last size gave and click, then the next size.
          if (++frames % 5 != 0) return;
          const std::size_t k = static_cast<std::size_t>(frames / 5) - 1;
          if (k > 0 && k <= sizes.size()) {
            Seen s{director->getFrameSize(), director->getCanvasRect(), director->getVisibleRect(), top->getPositionY(), {}};
            seen.push_back(s);
            const auto [w, h] = sizes[k - 1];
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{w / 2, h / 2}, {0, 0}, {w, h}}) {
              pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
              pushMouse(SDL_MOUSEBUTTONUP, x, y);
            }
          }
          if (k < sizes.size()) {
            SDL_SetWindowSize(gameWindow(), sizes[k].first, sizes[k].second);
          } else if (k > sizes.size()) {
            pushQuit();
          }
        },
        0, "session");
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST(DesktopRunTest, AWindowOfAnyShapeShowsTheWholeDesignWithNoBarsAndClicksLandUnderTheMouse) {
  ResizeApp app;
  ASSERT_EQ(runOnDummyDrivers(app), 0);
  ASSERT_EQ(app.seen.size(), 2u);
  // Worked out by hand: 844 x 390 scales the design by 390 / 1136, so the canvas is
  // 844 * 1136 / 390 = 2458.42 points wide, centred on the design; 400 x 1000 by 400 / 640,
  // so the canvas and visible area are 1600 points tall, 232 of them below the design.
  const struct {
    Rect canvas, visible;
    float topLabelY;
    std::vector<Vec2> touches;
  } expected[] = {
      {Rect(-909.21f, 0, 2458.42f, 1136), Rect(0, 0, 640, 1136), 1096,
       {Vec2(320, 568), Vec2(-909.21f, 1136), Vec2(1549.21f, 0)}},
      {Rect(0, -232, 640, 1600), Rect(0, -232, 640, 1600), 1328, {Vec2(320, 568), Vec2(0, 1368), Vec2(640, -232)}},
  };
  for (std::size_t i = 0; i < app.seen.size(); ++i) {
    const auto& got = app.seen[i];
    const auto& want = expected[i];
    SCOPED_TRACE(std::to_string(app.sizes[i].first) + "x" + std::to_string(app.sizes[i].second));
    EXPECT_EQ(got.frame, Size(static_cast<float>(app.sizes[i].first), static_cast<float>(app.sizes[i].second)));
    for (const auto& [a, b] : {std::pair{got.canvas, want.canvas}, std::pair{got.visible, want.visible}}) {
      EXPECT_NEAR(a.origin.x, b.origin.x, 0.05);
      EXPECT_NEAR(a.origin.y, b.origin.y, 0.05);
      EXPECT_NEAR(a.size.width, b.size.width, 0.05);
      EXPECT_NEAR(a.size.height, b.size.height, 0.05);
    }
    EXPECT_NEAR(got.topLabelY, want.topLabelY, 0.05) << "the node at the top moved with the screen";
    ASSERT_EQ(got.touches.size(), want.touches.size());
    for (std::size_t t = 0; t < want.touches.size(); ++t) {
      EXPECT_NEAR(got.touches[t].x, want.touches[t].x, 0.05) << "click " << t;
      EXPECT_NEAR(got.touches[t].y, want.touches[t].y, 0.05) << "click " << t;
    }
  }
}

// A page of 640 x 600 points at y 300 to 900, with 2,000 points of content, over which the
// wheel turns; F11 and Alt+Enter switch full screen and reach no key listener.
class WheelApp : public Application {
 public:
  ScrollView* page = nullptr;
  std::vector<float> pageY;  // the content's position after each step of the session
  std::vector<bool> fullscreen;
  int keys = 0;
  int frames = 0;

  AppIdentity identity() const override { return {"滚动测试", "engine-wheel-test", "", ""}; }
  bool applicationDidFinishLaunching() override {
    Scene* scene = Scene::create();
    page = ScrollView::create(Size(640, 600));
    page->setAnchorPoint(Vec2(0, 0));
    page->setPosition(0, 300);
    page->setInnerContainerSize(Size(640, 2000));
    scene->addChild(page);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](KeyCode, Event*) { ++keys; };
    listener->onKeyReleased = [this](KeyCode, Event*) { ++keys; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    scene->schedule([this](float) { step(); }, 0, "session");
    Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }

 private:
  // Every 20 frames (a third of a second, the page has eased to where a turn sends it) the
  // next event; the position and the window's state are noted just before.
  void step() {
    if (++frames % 20 != 0) return;
    pageY.push_back(page->getInnerContainerPosition().y);
    fullscreen.push_back((SDL_GetWindowFlags(gameWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(gameWindow(), &w, &h);
    switch (frames / 20) {
      case 1: pushWheel(w / 2, h / 2, -1); break;           // towards the user: further down the page
      case 2: pushWheel(w / 2, h / 2, -2.5f); break;        // a touchpad's fractions too
      case 3: pushWheel(w / 2, h / 2, 1); break;            // back up
      case 4: pushWheel(w / 2, h / 20, -1); break;          // above the page: nothing moves
      case 5: pushWheel(w / 2, h / 2, -100); break;         // no further than the bottom
      case 6: pushKey(SDL_KEYDOWN, SDLK_F11); pushKey(SDL_KEYUP, SDLK_F11); break;
      case 7: pushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT); pushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT); break;
      default: {
        pushQuit();
      }
    }
  }
};

TEST(DesktopRunTest, TheWheelScrollsThePageUnderThePointerAndF11SwitchesFullScreen) {
  WheelApp app;
  ASSERT_EQ(runOnDummyDrivers(app), 0);

  // The top of the content shows at 600 - 2000; each notch moves it 120 points.
  const float top = -1400, notch = ScrollView::WHEEL_POINTS;
  const std::vector<float> expected = {top, top + notch, top + 3.5f * notch, top + 2.5f * notch, top + 2.5f * notch, 0, 0, 0};
  ASSERT_EQ(app.pageY.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(app.pageY[i], expected[i], 0.5) << "step " << i;
  EXPECT_EQ(app.fullscreen, (std::vector<bool>{false, false, false, false, false, false, true, false}));
  EXPECT_EQ(app.keys, 0) << "the full-screen keys are the window's own";
}

}  // namespace
}  // namespace engine
