// SDL2 window, renderer and event translation for the desktop platform.
#include "engine/platform/desktop/DesktopWindow.h"

#include "engine/platform/desktop/LibraryOutput.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// SDL's drivers that show nothing anywhere.
bool isWindowless(const std::string& driver) { return driver == "dummy" || driver == "offscreen"; }

// F11 and Alt+Enter, the keys that switch full screen.
bool isFullscreenKey(const SDL_Keysym& key) {
  return key.sym == SDLK_F11 || ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0);
}

// The window's legacy names on X11 (WM_NAME, WM_ICON_NAME) as the window manager conventions
// encode them: Latin-1 STRING where the title fits, COMPOUND_TEXT otherwise. SDL stores the
// title's UTF-8 bytes there typed as STRING, which tools reading the legacy name show as noise;
// the UTF-8 _NET_WM_NAME it sets is right.
void nameX11Window(SDL_Window* window, const std::string& title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    log("desktop: no X11 window info: %s", SDL_GetError());
    return;
  }
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty name{};
  const int status = Xutf8TextListToTextProperty(info.info.x11.display, list, 1, XStdICCTextStyle, &name);
  if (status != Success) {
    log("desktop: the window's legacy X11 name cannot be encoded (%d)", status);
    if (name.value) XFree(name.value);
    return;
  }
  XSetWMName(info.info.x11.display, info.info.x11.window, &name);
  XSetWMIconName(info.info.x11.display, info.info.x11.window, &name);
  XFree(name.value);
}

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
    default: break;
  }
  // The number keys, of the main block and of the keypad.
  const auto digit = [](int n) { return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_0) + n); };
  if (sym >= SDLK_0 && sym <= SDLK_9) return digit(sym - SDLK_0);
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return digit(1 + (sym - SDLK_KP_1));
  if (sym == SDLK_KP_0) return digit(0);
  return KeyCode::NONE;
}

}  // namespace

DesktopWindow::~DesktopWindow() { close(); }

bool DesktopWindow::isOnDisplay() const {
  const char* driver = window_ ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver && !isWindowless(driver);
}

void DesktopWindow::initialSize(int usableWidth, int usableHeight, double aspect, int& width, int& height) {
  if (usableWidth <= 0 || usableHeight <= 0 || !(aspect > 0)) {
    width = 405;
    height = 720;
    return;
  }
  // A margin of a tenth of the height, no less than 48 points, for the title bar and the air
  // around it; the same share of the width.
  const double tall = usableHeight - std::max(48.0, usableHeight * 0.1);
  const double wide = usableWidth - std::max(48.0, usableWidth * 0.1);
  const double h = std::max(100.0, std::min(tall, wide / aspect));
  height = static_cast<int>(std::lround(h));
  width = static_cast<int>(std::lround(h * aspect));
}

bool DesktopWindow::open(const std::string& title, double aspect) {
  // The display libraries tell the terminal of every server they try and miss; the drivers under
  // a renderer, of what they cannot load.
  const LibraryOutput quiet("display");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("desktop: no display to open a window on (%s); --headless runs without one", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  // Without a display SDL falls back to a driver that shows nothing: the game would run unseen
  // for ever. Tests ask for such a driver by name.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && isWindowless(driver) && !(asked && std::string(asked) == driver)) {
    logError("desktop: no display to open a window on (DISPLAY and WAYLAND_DISPLAY name none that answers); "
             "--headless runs without one");
    close();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A mouse is the one finger; SDL must not invent touch or mouse events from each other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
  int width = 0, height = 0;
  initialSize(usable.w, usable.h, aspect, width, height);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // A driver without GL (SDL's window-less ones) refuses a GL window: it gets a plain one.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             flags | SDL_WINDOW_OPENGL);
  if (!window_) {
    log("desktop: no GL window (%s)", SDL_GetError());
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  }
  if (!window_) {
    logError("desktop: cannot open a window: %s", SDL_GetError());
    close();
    return false;
  }
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) == 0 || !makeGlContext()) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      log("desktop: no hardware renderer (%s); drawing in software", SDL_GetError());
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      logError("desktop: cannot create a renderer: %s", SDL_GetError());
      close();
      return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      log("desktop: renderer %s%s", info.name ? info.name : "?", vsync_ ? " with vsync" : "");
    }
  }
  // After the renderer: an OpenGL renderer makes the X11 window anew, names and all.
  nameX11Window(window_, title);
  return true;
}

bool DesktopWindow::makeGlContext() {
  const struct {
    int profile, major, minor;
    const char* name;
  } kinds[] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0, "GL ES 2"}, {0, 2, 1, "desktop GL 2.1"}};
  for (const auto& kind : kinds) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
      log("desktop: no %s context (%s)", kind.name, SDL_GetError());
      continue;
    }
    if (SDL_GL_MakeCurrent(window_, glContext_) != 0) {
      log("desktop: the %s context cannot be made current (%s)", kind.name, SDL_GetError());
      SDL_GL_DeleteContext(glContext_);
      glContext_ = nullptr;
      continue;
    }
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    log("desktop: drawing with %s%s", kind.name, vsync_ ? " with vsync" : "");
    return true;
  }
  return false;
}

void DesktopWindow::present() {
  if (window_ && glContext_) SDL_GL_SwapWindow(window_);
}

void DesktopWindow::setIcon(const std::uint8_t* rgba, int width, int height) {
  if (!window_ || !rgba || width <= 0 || height <= 0) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void DesktopWindow::comeForward() {
  if (!window_) return;
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

bool DesktopWindow::isFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::setFullscreen(bool on) {
  if (!window_ || on == isFullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log("desktop: cannot switch full screen: %s", SDL_GetError());
}

void DesktopWindow::close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  glContext_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

void DesktopWindow::drawableSize(int& width, int& height) const {
  width = height = 0;
  if (glContext_) {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width > 0 && height > 0) return;
  }
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) return;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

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
  bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
  while (have) {
    switch (e.type) {
      case SDL_APP_LOWMEMORY:
        out.push_back({K::LowMemory, {}});
        break;
      case SDL_QUIT:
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
            if (minimized_) out.push_back({K::Restored, {}});
            minimized_ = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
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
          SDL_CaptureMouse(SDL_TRUE);
          out.push_back({K::TouchBegan, toDrawable(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_) out.push_back({K::TouchMoved, toDrawable(e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          SDL_CaptureMouse(SDL_FALSE);
          out.push_back({K::TouchEnded, toDrawable(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEWHEEL: {
        // preciseY carries a touchpad's fractions of a notch; "flipped" devices count the other way.
        float notches = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches != 0) out.push_back({K::Wheel, toDrawable(e.wheel.mouseX, e.wheel.mouseY), KeyCode::NONE, notches});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (isFullscreenKey(e.key.keysym)) {
          if (e.type == SDL_KEYDOWN && !e.key.repeat) setFullscreen(!isFullscreen());
          break;
        }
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
