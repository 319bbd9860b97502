// The desktop platform: a real window on which the game plays, the mouse as one finger and its
// wheel as the scroll of a page, Escape as the back key, minimising as going to the background,
// F11 or Alt+Enter for full screen, frames paced at the director's animation interval with the
// real time between them. A second start of the game on the same data folder brings the window
// forward (SingleInstance).
#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/FrameStatsLog.h"
#include "engine/platform/PlatformOptions.h"

#include <memory>

namespace engine {

class Director;
class ManualClock;
class SdlRenderer;
class SingleInstance;

class DesktopPlatform {
 public:
  DesktopPlatform(Application& app, PlatformOptions options);
  ~DesktopPlatform();

  // Opens the window, launches and runs the application until it ends or the window closes.
  int run();

 private:
  void handle(const DesktopWindow::Event& event);
  void applyDrawableSize();
  void showIcon(const std::string& file);
  void enterBackground();
  void enterForeground();
  void finish(bool normalEnd);

  Application& app_;
  PlatformOptions options_;
  DesktopWindow window_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::shared_ptr<ManualClock> clock_;  // only with --now
  Director* director_ = nullptr;
  bool background_ = false;
  bool closed_ = false;
  bool restarted_ = false;  // the frame loop came back: the next step must not count the pause
  bool shownFirstFrame_ = false;
  int exitCode_ = 0;
  FrameStatsLog frameStats_;
  std::unique_ptr<SingleInstance> secondStarts_;  // null: no runtime folder to listen in
};

}  // namespace engine
