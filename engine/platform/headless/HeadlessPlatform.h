// The headless platform: no window, frames of exactly 1/60 s on a manual clock, input from a
// script, pictures from a software renderer drawing offscreen, at the application's design size
// (one pixel a point) or the screen size --size gives; the script may change the size and the
// safe-area insets as it goes. Tests and scripted runs drive the real game through it.
#pragma once

#include "engine/platform/FrameStatsLog.h"

#include "engine/runtime/Application.h"
#include "engine/scripting/InputScript.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/scripting/ScriptRunner.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Director;
class ManualClock;
class SdlRenderer;

class HeadlessPlatform : private ScriptRunner::Host {
 public:
  static constexpr double kFrame = 1.0 / 60;

  HeadlessPlatform(Application& app, PlatformOptions options, std::optional<InputScript> script);
  ~HeadlessPlatform();

  // Sets up, launches and runs the application; the process exit code.
  int run();

 private:
  // The run itself, inside run()'s handlers of SIGINT and SIGTERM.
  int runFrames();
  // One frame: the clock moves 1/60 s and, unless the animation is stopped, the director steps
  // (drawing only when `draw`). False once the run must end (frame limit, Director::end() or a
  // stopping signal).
  bool frame(bool draw) override;
  // The recording audio engine, its calls to the sound log (or the log).
  bool startAudio();
  bool writeScreenshot(const std::string& path) override;
  bool resizeFrame(int width, int height, std::string& why) override;
  void enterBackground() override;
  void enterForeground() override;
  bool inBackground() const override { return background_; }
  void advanceClock(double seconds) override;
  // Writes the final picture and calls the background hook (a normal end), then puts the engine
  // back as a later run expects to find it.
  void finish(bool normalEnd);

  Application& app_;
  PlatformOptions options_;
  std::optional<InputScript> script_;
  std::unique_ptr<SdlRenderer> renderer_;
  int side_ = 0;  // the offscreen surface is a square this large: every size of the run fits in it
  std::shared_ptr<ManualClock> clock_;
  Director* director_ = nullptr;
  std::optional<std::int64_t> frameLimit_;
  std::int64_t frameCount_ = 0;
  bool lastFrameDrawn_ = false;
  bool background_ = false;
  int exitCode_ = 0;
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> soundLog_;
  FrameStatsLog frameStats_;
};

}  // namespace engine
