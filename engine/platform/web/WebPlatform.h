// The browser platform: the page's canvas through WebGL, its touches, mouse and keys, the
// browser's frames (requestAnimationFrame through emscripten_set_main_loop), the writable folder
// kept in IndexedDB (WebStore.js), Web Audio, and the page's lifecycle: hidden is the background,
// shown the foreground; leaving the page (beforeunload, pagehide) or its freezing saves as the
// background does and stores the save before the page goes; a page shown again from the
// back-forward cache reads its folder again and returns as from the background. The first finger
// only is the touch; the browser's back button and Escape are the back key. A script given with
// --play runs from the launch on fixed 1/60 s frames, as headless, and the page can run more
// commands later (lo_script).
//
// The page provides a <canvas id="canvas"> sized by CSS and a Module object whose optional hooks
// are called (the README's web section lists them): beforeLaunch, onGameStarted, onFirstFrame,
// onScriptEnd(json), onDataSynced(ok), onStorageProblem(kind, text),
// onStorageUnread(reason, retry, text), onStorageRead, onPageRestored(goOn), onNoWebGL, onGameEnd.
#pragma once

#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scripting/InputScript.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/scripting/ScriptRunner.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Director;
class ManualClock;
class WebAudioEngine;
class GlRenderer;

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
  // The log in the browser's console: every line at the debug level, errors on stderr too (the
  // page shows those as warnings). For the page's whole life, past main's return.
  static void useConsole();

  // Runs script text now on fixed frames; the result as JSON {"ok":..,"line":..,"error":..}.
  std::string runScript(const std::string& text);
  // The longest text, in bytes with its terminating zero, that the page may hand the module
  // through Module.loCall (lo_script's commands, a save code to read).
  static constexpr std::size_t MAX_PAGE_TEXT = 16u << 20;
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
  // Writes the writable folder's changes to IndexedDB (those asked for within one task of the
  // page go together).
  void sync();
  // Writes now and calls `then` once the write is over, whatever came of it.
  void afterWrite(std::function<void()> then);
  // The store's answers: the folder is read (ok) or lives in memory only; a write of afterWrite
  // is over.
  void storageReady(bool ok);
  void written();
  void backKey();

  // The page's lifecycle events, as the page sends them (lo_page_event).
  enum class PageEvent {
    MayLeave,     // beforeunload
    Leaves,       // pagehide, the page not kept
    KeptForBack,  // pagehide, the page kept for going back
    Frozen,       // freeze
    Resumed,      // resume
    Restored,     // pageshow from the back-forward cache, the page's own checks passed
  };
  void pageEvent(PageEvent event);

 private:
  WebPlatform(Application& app, PlatformOptions options, std::optional<InputScript> script);
  static void tick(void* self);
  // One step of the launch a frame (see launch()).
  void launch();
  // The WebGL context, the renderer and the director's view at the canvas's size.
  void startDrawing();
  void liveFrame();
  // The canvas's pixel size from its CSS size and the device pixel ratio; true when it changed.
  bool fitCanvas();
  // Moves the clock by the real time since the last call.
  void followRealTime();
  void installEvents();
  void touch(int phase, float cssX, float cssY);
  // Saves as the background does and stops; false when it was there already or cannot run.
  bool toBackground();
  void pageHidden();
  void pageShown();
  // A moment after beforeunload: a page still here and shown plays on.
  void stayed();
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
  std::unique_ptr<GlRenderer> renderer_;
  std::shared_ptr<WebAudioEngine> audio_;
  std::shared_ptr<ManualClock> clock_;
  Director* director_ = nullptr;
  bool storageChecked_ = false;
  int launchStep_ = 0;
  bool launched_ = false;  // the application's launch is done
  bool background_ = false;
  bool firstFrame_ = false;
  bool finished_ = false;
  bool lastFrameDrawn_ = false;
  bool scriptRunning_ = false;
  bool mayLeave_ = false;   // beforeunload came, pagehide not yet
  bool kept_ = false;       // kept for going back: returns only through Restored
  bool frozen_ = false;
  bool rereading_ = false;  // the folder is being read again after Restored
  std::vector<std::function<void()>> afterWrite_;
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
