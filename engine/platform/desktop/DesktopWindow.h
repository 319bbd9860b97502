// The desktop's window: an SDL2 window at phone aspect with an OpenGL context to draw with (GL ES 2
// where the system gives one, else desktop GL 2.1; vsync where available), or an SDL_Renderer
// where no GL context can be had (software drawing), and its events translated into what the game understands:
// the mouse as one finger, its wheel, Escape as the back key, Enter, Space and the number keys,
// minimise and restore, resizes and closing. F11 and Alt+Enter switch full screen themselves; the game never sees them.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class DesktopWindow {
 public:
  struct Event {
    enum class Kind {
      TouchBegan, TouchMoved, TouchEnded, Wheel, KeyPressed, KeyReleased, Minimized, Restored, Resized, Close,
      LowMemory  // the system is short of memory (SDL says so on phones)
    };
    Kind kind;
    Vec2 pixel;                // touches and the wheel: the pointer in drawable pixels, origin top-left
    KeyCode key = KeyCode::NONE;  // keys: Escape is BACK
    float notches = 0;         // the wheel: positive away from the user
  };

  // The first window's size: as tall as the display's usable area with a margin, at the design's
  // aspect (`aspect` = width / height), narrower than the usable width too; a phone-like
  // 405 x 720 when the display tells nothing.
  static void initialSize(int usableWidth, int usableHeight, double aspect, int& width, int& height);

  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window and its GL context (or renderer), sized by initialSize for the design aspect; false (and
  // an error line) when no window can be had, a missing display included (SDL's window-less
  // drivers count as a display only when SDL_VIDEODRIVER asks for them).
  bool open(const std::string& title, double aspect);
  // The window's icon: straight-alpha RGBA pixels, width * height * 4 bytes.
  void setIcon(const std::uint8_t* rgba, int width, int height);
  // Shows the window above the others, restored when it was minimised (a second start asked).
  void comeForward();
  bool isFullscreen() const;
  void setFullscreen(bool on);
  void close();

  SDL_Window* window() const { return window_; }
  // Whether the window draws through its GL context (current on the thread that opened it); when
  // not, through renderer().
  bool hasGlContext() const { return glContext_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  // Shows the frame drawn through the GL context.
  void present();
  // Whether the window is on a real display (not SDL's window-less dummy or offscreen drivers),
  // so that other programs' windows can be shown beside it.
  bool isOnDisplay() const;
  // Whether presenting waits for the display's refresh.
  bool hasVsync() const { return vsync_; }
  // The size of the drawing surface in pixels (larger than the window on high-density screens).
  void drawableSize(int& width, int& height) const;

  // Takes every waiting event (waiting up to `timeoutMs` for the first when there is none).
  std::vector<Event> poll(int timeoutMs = 0);

 private:
  Vec2 toDrawable(int x, int y) const;
  // Makes the GL context: GL ES 2, else desktop GL 2.1; false (and a log line) when neither.
  bool makeGlContext();

  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;  // SDL_GLContext
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  bool mouseDown_ = false;
  bool minimized_ = false;
  bool sdlStarted_ = false;
};

}  // namespace engine
