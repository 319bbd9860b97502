// SDL2 window, renderer and event translation for the desktop platform.
#include "engine/platform/DesktopWindow.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <string>

namespace engine {

namespace {

// Owns the SDL window and renderer and turns SDL's event queue into the game's own events. After
// open succeeds, the caller polls regularly; each poll empties the queue and returns the
// translated events in order. Flags kept between polls pair each touch's beginning with its end
// and report a minimise or restore only when the state changes. Pointer positions are scaled from
// window units to drawable pixels on the way out.
KeyCode keyCodeOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::BACK;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::ENTER;
    case SDLK_SPACE: return KeyCode::SPACE;
    case SDLK_MENU: return KeyCode::MENU;
    case SDLK_LEFT: return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
    case SDLK_UP: return KeyCode::UP_ARROW;
    case SDLK_DOWN: return KeyCode::DOWN_ARROW;
    default: return KeyCode::NONE;
  }
}

}  // namespace

DesktopWindow::~DesktopWindow() { close(); }

// SDL's dummy and offscreen drivers also give a valid window, so the driver's name has to decide.
// Without a window the answer is false.
bool DesktopWindow::isOnDisplay() const {
  const char* driver = window_ ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver) return false;
  const std::string name = driver;
  return name != "dummy" && name != "offscreen";
}

bool DesktopWindow::open(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log("desktop: cannot start SDL video: %s", SDL_GetError());
    return false;
  }
  // Set before anything else can fail, so that close() in the failure paths below also shuts down
  // the subsystems started here.
  sdlStarted_ = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A mouse is the one finger; SDL must not invent touch or mouse events from each other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    log("desktop: cannot open a window: %s", SDL_GetError());
    close();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    log("desktop: no hardware renderer (%s); drawing in software", SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    log("desktop: cannot create a renderer: %s", SDL_GetError());
    close();
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // Vsync was only asked for, so the flag is taken from what the renderer reports; the software
    // fallback did not ask for it.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log("desktop: renderer %s%s", info.name ? info.name : "?", vsync_ ? " with vsync" : "");
  }
  return true;
}

// Also cleans up a half-finished open, and a second call does nothing because the pointers and the
// flag are cleared. The renderer goes before the window it draws to, and SDL's subsystems go last.
// SDL counts their starts, so they are quit only if this object started them.
void DesktopWindow::close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

// Falls back to the window's size when the renderer cannot tell, and gives 0 x 0 when there is no
// window.
void DesktopWindow::drawableSize(int& width, int& height) const {
  width = height = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) return;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

// SDL reports the mouse in window units, which differ from pixels on high-density screens. With a
// 400 x 800 window and an 800 x 1600 surface both factors are 2, so (100, 50) becomes (200, 100).
// A zero window side leaves the factor at 1 and avoids a division by zero.
Vec2 DesktopWindow::toDrawable(int x, int y) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  drawableSize(dw, dh);
  const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
  return Vec2(x * sx, y * sy);
}

std::vector<DesktopWindow::Event> DesktopWindow::poll(int timeoutMs) {
  std::vector<Event> out;
  if (!window_) return out;
  using K = Event::Kind;
  SDL_Event e;
  // Only the first event is waited for; the rest of the queue is then drained without blocking. A
  // timeout of zero or less does not wait at all.
  bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
  while (have) {
    switch (e.type) {
      case SDL_QUIT:
        // SDL also sends a quit when its last window is closed, so one closing can put two Close
        // events in the list.
        out.push_back({K::Close, {}});
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != SDL_GetWindowID(window_)) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            out.push_back({K::Close, {}});
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) out.push_back({K::Minimized, {}});
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            // SDL sends these for other reasons too, such as the first showing of the window; only
            // one that follows a minimise counts as a restore.
            if (minimized_) out.push_back({K::Restored, {}});
            minimized_ = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Carries no size; the receiver asks drawableSize for the current one.
            out.push_back({K::Resized, {}});
            break;
          case SDL_WINDOWEVENT_LEAVE:
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
          mouseDown_ = true;
          // With the mouse captured, a drag that leaves the window still reports its moves and its
          // release.
          SDL_CaptureMouse(SDL_TRUE);
          out.push_back({K::TouchBegan, toDrawable(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        // Movement without the button held is dropped, since a finger does not hover.
        if (mouseDown_) out.push_back({K::TouchMoved, toDrawable(e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only after a press reported here, so no touch ends without having
        // begun.
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          SDL_CaptureMouse(SDL_FALSE);
          out.push_back({K::TouchEnded, toDrawable(e.button.x, e.button.y)});
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Holding a key makes SDL repeat the press; the repeats are dropped, so one hold gives one
        // press and one release. Keys without a mapping are dropped as well.
        if (const KeyCode key = keyCodeOf(e.key.keysym.sym); key != KeyCode::NONE && !e.key.repeat)
          out.push_back({e.type == SDL_KEYDOWN ? K::KeyPressed : K::KeyReleased, {}, key});
        break;
      default:
        break;
    }
    have = SDL_PollEvent(&e) != 0;
  }
  return out;
}

}  // namespace engine
