// The browser platform: the page's canvas through WebGL, its touches, mouse and keys, the
// browser's frames (requestAnimationFrame through emscripten_set_main_loop), IndexedDB for the
// writable folder, Web Audio, and the page's lifecycle: hidden is the background, shown the
// foreground, leaving the page saves. The first finger only is the touch; the browser's back
// button and Escape are the back key. A script given with --play runs from the launch on fixed
// 1/60 s frames, as headless, and the page can run more commands later (lo_script).
//
// The page provides a <canvas id="canvas"> sized by CSS and a Module object whose optional hooks
// are called (the README's web section lists them): beforeLaunch, onGameStarted, onFirstFrame,
// onScriptEnd(json), onDataSynced(ok), onStorageProblem(kind, text), onGameEnd.
#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/ScriptRunner.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Director;
class ManualClock;
class WebAudioEngine;
class WebGlRenderer;

class WebPlatform : private ScriptRunner::Host {
 public:
  static constexpr const char* kCanvas = "#canvas";

  // Starts the platform (reading the writable folder from IndexedDB first) and hands the page's
  // frames to it; returns at once, the application runs in the browser's frames from then on.
  // There is one platform a page.
  static void start(Application& app, PlatformOptions options, std::optional<InputScript> script);
  static WebPlatform* instance();
  // The page's folders: the packed resources at /resources, the writable folder /data (kept in
  // IndexedDB once the platform starts).
  static void useFolders();

  // Runs script text now on fixed frames; the result as JSON {"ok":..,"line":..,"error":..}.
  std::string runScript(const std::string& text);
  // The running scene's node tree as JSON.
  std::string nodes() const;
  // How design points lie on the canvas, as JSON (lo_screen).
  std::string screen() const;
  // The page's safe-area insets in CSS pixels; the screen follows at once (and again, in the
  // canvas's new pixels, whenever the canvas changes size).
  void setPageInsets(const ScreenInsets& cssInsets);
  // For benchmarks: live frames stepped, the milliseconds their steps took in all, the last
  // frame's draw calls, the module's memory and the part of it in use, as JSON.
  std::string frameStats() const;
  // Copies the writable folder to IndexedDB (one copy at a time; a request meanwhile runs after).
  void sync();
  void storageReady(bool ok);
  void backKey();
  // The page goes away (closed, reloaded, navigated off): saves as going to the background.
  void pageLeaving();

 private:
  WebPlatform(Application& app, PlatformOptions options, std::optional<InputScript> script);
  static void tick(void* self);
  void launch();
  void liveFrame();
  // The canvas's pixel size from its CSS size and the device pixel ratio; true when it changed.
  bool fitCanvas();
  // Moves the clock by the real time since the last call.
  void followRealTime();
  void installEvents();
  void touch(int phase, float cssX, float cssY);
  void pageHidden();
  void pageShown();
  // The WebGL context is lost: save, stop the frames; the page reloads when it is restored.
  void drawingLost();
  void ended();

  // ScriptRunner::Host
  bool frame(bool draw) override;
  void enterBackground() override;
  void enterForeground() override;
  bool inBackground() const override { return background_; }
  void advanceClock(double seconds) override;
  bool writeScreenshot(const std::string& path) override;
  bool resizeFrame(int width, int height, std::string& why) override;
  // Hands the page's insets, in the canvas's pixels, to the director.
  void applyInsets();

  friend struct WebEvents;

  Application& app_;
  PlatformOptions options_;
  std::optional<InputScript> script_;
  std::unique_ptr<WebGlRenderer> renderer_;
  std::shared_ptr<WebAudioEngine> audio_;
  std::shared_ptr<ManualClock> clock_;
  Director* director_ = nullptr;
  bool storageChecked_ = false;
  bool launched_ = false;
  bool background_ = false;
  bool firstFrame_ = false;
  bool finished_ = false;
  bool lastFrameDrawn_ = false;
  bool scriptRunning_ = false;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  double cssWidth_ = 0;
  double cssHeight_ = 0;
  double lastReal_ = 0;  // milliseconds
  double lastStep_ = 0;  // milliseconds
  bool restarted_ = true;
  long long liveFrames_ = 0;
  double stepMilliseconds_ = 0;
  ScreenInsets pageInsets_;
  bool insetsPending_ = false;
  int touchId_ = -1;  // the finger that is the touch, -1 when none; -2 the mouse
};

}  // namespace engine
