// The desktop's window: an SDL2 window at phone aspect with an SDL_Renderer (hardware with vsync
// where available, software otherwise), and its events translated into what the game understands:
// the mouse as one finger, Escape as the back key, minimise and restore, resizes and closing.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class DesktopWindow {
 public:
  struct Event {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, KeyPressed, KeyReleased, Minimized, Restored, Resized, Close };
    Kind kind;
    Vec2 pixel;                // touches: the pointer in drawable pixels, origin top-left
    KeyCode key = KeyCode::NONE;  // keys: Escape is BACK
  };

  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window and its renderer; false (and a log line) when no window can be had.
  bool open(const std::string& title, int width, int height);
  void close();

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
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

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  bool mouseDown_ = false;
  bool minimized_ = false;
  bool sdlStarted_ = false;
};

}  // namespace engine
