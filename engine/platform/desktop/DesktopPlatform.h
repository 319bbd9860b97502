// The desktop platform: a real window on which the game plays, the mouse as one finger and its
// wheel as the scroll of a page, Escape as the back key, minimising as going to the background,
// F11 or Alt+Enter for full screen, frames paced at the director's animation interval with the
// real time between them. A second start of the game on the same data folder brings the window
// forward (SingleInstance). With a script (--play) the window plays it first on frames of exactly
// 1/60 s on a manual clock, as a headless run does but drawn and shown, each frame waiting for
// the screen; then the game goes on live.
#pragma once

#include "engine/runtime/Application.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/FrameStatsLog.h"
#include "engine/scripting/InputScript.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/scripting/ScriptRunner.h"

#include <memory>
#include <optional>

namespace engine {

class Director;
class ManualClock;
class Renderer;
class SingleInstance;

class DesktopPlatform : private ScriptRunner::Host {
 public:
  DesktopPlatform(Application& app, PlatformOptions options, std::optional<InputScript> script = std::nullopt);
  ~DesktopPlatform() override;

  // Opens the window, launches and runs the application until it ends or the window closes.
  int run();

 private:
  // The script's frames (ScriptRunner::Host).
  bool frame(bool draw) override;
  void enterBackground() override;
  void enterForeground() override;
  bool inBackground() const override { return background_; }
  void advanceClock(double seconds) override;
  bool writeScreenshot(const std::string& path) override;
  bool resizeFrame(int width, int height, std::string& why) override;
  // The events that came in, handled; false once the window closed or the application ended.
  bool pollEvents(int waitMs);
  // Draws one step of `dt` seconds; false once --seconds of frames have run.
  bool stepFrame(double dt);

  void handle(const DesktopWindow::Event& event);
  void applyDrawableSize();
  void showIcon(const std::string& file);
  void finish(bool normalEnd);

  Application& app_;
  PlatformOptions options_;
  std::optional<InputScript> script_;
  DesktopWindow window_;
  std::unique_ptr<Renderer> renderer_;  // GlRenderer over the window's GL context, else SdlRenderer
  std::shared_ptr<ManualClock> clock_;  // only with --now or --play
  double simulated_ = 0;                // seconds of frames stepped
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
