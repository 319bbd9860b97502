// The browser's frames, events, storage and lifecycle.
#include "engine/platform/web/WebPlatform.h"

#include "engine/platform/web/WebAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/runtime/Director.h"
#include "engine/scripting/NodeTree.h"
#include "engine/platform/web/WebClipboard.h"
#include "engine/platform/web/WebFileHandoff.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Scene.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr int kFinger = 0;
constexpr int kMouse = -2;
constexpr double kFrame = 1.0 / 60;
constexpr const char* kDataDir = "/data/";
constexpr const char* kResources = "/resources/";

WebPlatform*& current() {
  static WebPlatform* p = nullptr;
  return p;
}

// The writable folder, kept in IndexedDB with a copy in localStorage on the way out (WebStore.js).
extern "C" {
void lo_store_mount();
void lo_store_write();
void lo_store_write_then();
void lo_store_leave(int mode);
void lo_store_reopen(int reread);
}
// How the page goes (lo_store_leave's modes).
constexpr int kMayGo = 0;      // beforeunload: it may still stay
constexpr int kGoes = 1;       // pagehide, not kept
constexpr int kKeptFrozen = 2; // pagehide kept for going back, or frozen

// The page's side, in engine/platform/web/library.js.
extern "C" {
void lo_call_hook(const char* name, const char* arg);
void lo_install_back_button();
void lo_install_lifecycle();
void lo_console_debug(const char* line);
int lo_page_visible();
void lo_install_text_calls(int limit);
void lo_mark_first_frame();
void lo_reload_page();
int lo_heap_bytes();
}

}  // namespace

// Event trampolines of html5.h, given the platform as user data.
struct WebEvents {
  static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* p = static_cast<WebPlatform*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (p->touchId_ != -1) continue;  // a further finger: ignored
        p->touchId_ = static_cast<int>(t.identifier);
        p->touch(0, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
      } else if (static_cast<int>(t.identifier) == p->touchId_) {
        const bool end = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        p->touch(end ? (type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? 3 : 2) : 1, static_cast<float>(t.targetX),
                 static_cast<float>(t.targetY));
        if (end) p->touchId_ = -1;
      }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
  }
  static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* p = static_cast<WebPlatform*>(user);
    const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0 && p->touchId_ == -1) {
      p->touchId_ = kMouse;
      p->touch(0, x, y);
    } else if (p->touchId_ == kMouse) {
      if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        p->touch(1, x, y);
      } else if (type == EMSCRIPTEN_EVENT_MOUSEUP || type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
        p->touch(2, x, y);
        p->touchId_ = -1;
      }
    }
    return EM_TRUE;
  }
  static EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* p = static_cast<WebPlatform*>(user);
    if (std::string(e->key) != "Escape" || p->background_ || !p->launched_) return EM_FALSE;
    EventDispatcher* events = p->director_->getEventDispatcher();
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) events->dispatchKeyPressed(KeyCode::BACK);
    else events->dispatchKeyReleased(KeyCode::BACK);
    return EM_TRUE;
  }
  static EM_BOOL contextLost(int, const void*, void* user) {
    static_cast<WebPlatform*>(user)->drawingLost();
    return EM_TRUE;
  }
  static EM_BOOL contextRestored(int, const void*, void* user) {
    // The page starts again from the save made when the context went, once it is stored.
    static_cast<WebPlatform*>(user)->afterWrite([] { lo_reload_page(); });
    return EM_TRUE;
  }
  static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* p = static_cast<WebPlatform*>(user);
    if (e->hidden) p->pageHidden();
    else p->pageShown();
    return EM_TRUE;
  }
};

WebPlatform::WebPlatform(Application& app, PlatformOptions options, std::optional<InputScript> script)
    : app_(app), options_(std::move(options)), script_(std::move(script)) {}

WebPlatform* WebPlatform::instance() { return current(); }

void WebPlatform::useFolders() {
  auto& files = FileUtils::getInstance();
  files.setSearchPaths({kResources});
  files.setWritablePath(kDataDir);
}

void WebPlatform::useConsole() {
  Log::setStderr(Log::Stderr::Errors);
  static const int sink = Log::addSink([](const std::string& line) { lo_console_debug(line.c_str()); });
  (void)sink;
}

void WebPlatform::start(Application& app, PlatformOptions options, std::optional<InputScript> script) {
  if (current()) {
    log("web: the platform is already running");
    return;
  }
  auto* p = new WebPlatform(app, std::move(options), std::move(script));  // lives as long as the page
  current() = p;
  auto& files = FileUtils::getInstance();
  files.setWriteListener([p](const std::string& path) {
    if (path.rfind(kDataDir, 0) == 0) p->sync();
  });
  lo_install_text_calls(static_cast<int>(MAX_PAGE_TEXT));
  lo_store_mount();
  emscripten_set_main_loop_arg(&WebPlatform::tick, p, 0, 1);
}

void WebPlatform::storageReady(bool) {
  storageChecked_ = true;
  if (!launched_ || !rereading_) return;
  // Read again after the page came back from the back-forward cache: now the game returns.
  rereading_ = false;
  if (lo_page_visible()) pageShown();
}

void WebPlatform::sync() { lo_store_write(); }

void WebPlatform::afterWrite(std::function<void()> then) {
  afterWrite_.push_back(std::move(then));
  lo_store_write_then();
}

void WebPlatform::written() {
  if (afterWrite_.empty()) return;
  auto then = std::move(afterWrite_.front());
  afterWrite_.erase(afterWrite_.begin());
  then();
}

void WebPlatform::tick(void* self) {
  auto* p = static_cast<WebPlatform*>(self);
  if (!p->storageChecked_ || p->finished_) return;
  if (!p->launched_) {
    p->launch();
    return;
  }
  p->liveFrame();
}

bool WebPlatform::fitCanvas() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
  cssWidth_ = w > 0 ? w : pw;
  cssHeight_ = h > 0 ? h : ph;
  if (pw == canvasWidth_ && ph == canvasHeight_) return false;
  canvasWidth_ = pw;
  canvasHeight_ = ph;
  // Setting a size, even the same one, makes the browser allocate the drawing buffer again: the
  // page sized the canvas already before it made the context.
  int ew = 0, eh = 0;
  emscripten_get_canvas_element_size(kCanvas, &ew, &eh);
  if (ew != pw || eh != ph) emscripten_set_canvas_element_size(kCanvas, pw, ph);
  return true;
}

void WebPlatform::startDrawing() {
  // The buffer at its size before the context: it is allocated once. (The page makes the context
  // itself at its start, with these same attributes: web/page/boot.js.)
  fitCanvas();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.majorVersion = 1;
  // The renderer draws with WebGL 1 alone: enabling every extension the browser offers (the
  // default) only costs the start a long task.
  attrs.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    logError("web: this browser cannot draw with WebGL");
    finished_ = true;
    lo_call_hook("onNoWebGL", nullptr);
    return;
  }
  emscripten_webgl_make_context_current(context);
  renderer_ = std::make_unique<GlRenderer>();

  director_ = Director::getInstance();
  director_->setPlatform(PlatformKind::WEB, true);
  director_->createView(app_.identity().title);
  director_->setFrameSize(static_cast<float>(canvasWidth_), static_cast<float>(canvasHeight_));
  insetsPending_ = true;
  applyInsets();
  director_->setRenderer(renderer_.get());
  TextureCache::getInstance().setRenderer(renderer_.get());
  // The page's frames are shown as they come: what a screen waits for is made behind the one
  // before, one texture a step.
  SpriteFrameCache::getInstance().setPreparedAtOnce(false);
}

// The launch, in steps a frame apart so that no one task of the page's start runs long: the
// drawing context and the director's view; the sound; the application's own launch.
void WebPlatform::launch() {
  switch (launchStep_++) {
    case 0:
      lo_call_hook("beforeLaunch", nullptr);
      startDrawing();
      return;
    case 1:
      audio_ = std::make_shared<WebAudioEngine>();
      AudioEngine::setInstance(audio_);
      return;
    default:
      break;
  }
  launched_ = true;
  clock_ = std::make_shared<ManualClock>(options_.now.value_or(SystemClock().now()));
  Clock::setCurrent(clock_);
  Clipboard::setCurrent(std::make_shared<WebClipboard>());
  FileHandoff::setCurrent(std::make_shared<WebFileHandoff>());
  lastReal_ = emscripten_get_now();

  if (!app_.applicationDidFinishLaunching()) {
    log("web: the application did not launch");
    finished_ = true;
    return;
  }
  installEvents();
  lo_call_hook("onGameStarted", nullptr);

  if (script_) {
    const std::string result = [&] {
      const InputScript script = std::move(*script_);
      script_.reset();
      scriptRunning_ = true;
      // A script's frames go alike on every run and platform: what a screen waits for is made at once.
      SpriteFrameCache::getInstance().setPreparedAtOnce(true);
      ScriptRunner runner(*this, script, false);
      const ScriptRunner::Outcome outcome = runner.run();
      scriptRunning_ = false;
      SpriteFrameCache::getInstance().setPreparedAtOnce(false);
      if (outcome == ScriptRunner::Outcome::Failed)
        return "{\"ok\":false,\"line\":" + std::to_string(runner.failedLine()) + ",\"error\":" + jsonQuoted(runner.failure()) + "}";
      return std::string(runner.hadWriteError() ? "{\"ok\":false,\"line\":0,\"error\":\"a file could not be written\"}"
                                                : "{\"ok\":true}");
    }();
    lastReal_ = emscripten_get_now();
    restarted_ = true;
    lo_call_hook("onScriptEnd", result.c_str());
  }
}

void WebPlatform::installEvents() {
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebEvents::touch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebEvents::touch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebEvents::touch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebEvents::touch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebEvents::mouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &WebEvents::mouse);
  emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, &WebEvents::mouse);
  emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, &WebEvents::mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebEvents::key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebEvents::key);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebEvents::visibility);
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, &WebEvents::contextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, &WebEvents::contextRestored);
  lo_install_back_button();
  lo_install_lifecycle();
}

void WebPlatform::touch(int phase, float cssX, float cssY) {
  if (background_ || !director_) return;
  // CSS pixels of the canvas to its drawing-buffer pixels.
  const float sx = cssWidth_ > 0 ? static_cast<float>(canvasWidth_ / cssWidth_) : 1.0f;
  const float sy = cssHeight_ > 0 ? static_cast<float>(canvasHeight_ / cssHeight_) : 1.0f;
  const Vec2 at = director_->convertFramePointToDesign(Vec2(cssX * sx, cssY * sy));
  EventDispatcher* events = director_->getEventDispatcher();
  switch (phase) {
    case 0: events->dispatchTouchBegan(kFinger, at); break;
    case 1: events->dispatchTouchMoved(kFinger, at); break;
    case 2: events->dispatchTouchEnded(kFinger, at); break;
    default: events->dispatchTouchCancelled(kFinger, at); break;
  }
}

void WebPlatform::backKey() {
  if (background_ || !launched_ || !director_) return;
  EventDispatcher* events = director_->getEventDispatcher();
  events->dispatchKeyPressed(KeyCode::BACK);
  events->dispatchKeyReleased(KeyCode::BACK);
}

void WebPlatform::followRealTime() {
  const double now = emscripten_get_now();
  if (clock_) clock_->advance((now - lastReal_) / 1000.0);
  lastReal_ = now;
}

void WebPlatform::liveFrame() {
  // A turned phone or a resized window: the screens follow before this frame is drawn.
  if (fitCanvas()) {
    director_->setFrameSize(static_cast<float>(canvasWidth_), static_cast<float>(canvasHeight_));
    insetsPending_ = true;  // the same CSS insets are other buffer pixels now
  }
  applyInsets();
  followRealTime();
  if (director_->isEnding()) {
    ended();
    return;
  }
  if (background_ || director_->isAnimationStopped()) {
    restarted_ = true;
    return;
  }
  const double now = lastReal_;
  const double interval = director_->getAnimationInterval() * 1000.0;
  if (restarted_) {
    // A pause is not frame time; the application credits it itself on coming back.
    lastStep_ = now - interval;
    restarted_ = false;
  }
  // A display faster than the animation interval skips its frames in between.
  if (now < lastStep_ + interval - 4.0) return;
  const double dt = (now - lastStep_) / 1000.0;
  lastStep_ = now;
  director_->setRenderer(renderer_.get());
  const double before = emscripten_get_now();
  director_->step(static_cast<float>(dt));
  stepMilliseconds_ += emscripten_get_now() - before;
  ++liveFrames_;
  lastFrameDrawn_ = true;
  if (!firstFrame_) {
    firstFrame_ = true;
    lo_mark_first_frame();
    lo_call_hook("onFirstFrame", nullptr);
  }
  if (director_->isEnding()) ended();
}

void WebPlatform::ended() {
  if (finished_) return;
  finished_ = true;
  emscripten_cancel_main_loop();
  // The application saved as it ended; the page is told once the save is stored.
  afterWrite([] { lo_call_hook("onGameEnd", nullptr); });
}

bool WebPlatform::toBackground() {
  if (!launched_ || finished_ || background_) return false;
  followRealTime();
  enterBackground();
  if (audio_) audio_->pause();
  return true;
}

void WebPlatform::pageHidden() {
  if (toBackground()) sync();
}

void WebPlatform::pageShown() {
  // A page kept for going back returns only once its folder is read again (pageEvent).
  if (!launched_ || finished_ || !background_ || kept_ || rereading_) return;
  followRealTime();
  if (audio_) audio_->resume();
  enterForeground();
}

void WebPlatform::drawingLost() {
  if (!launched_ || finished_) return;
  log("web: the browser took the drawing context away; the game is saved and starts again when it returns");
  if (toBackground()) sync();
  finished_ = true;
  emscripten_cancel_main_loop();
}

void WebPlatform::pageEvent(PageEvent event) {
  if (!launched_) return;
  switch (event) {
    case PageEvent::MayLeave:
      // Saved as for the background and stored; the page usually goes now. One that stays (a
      // download, a cancelled navigation) plays on after a moment.
      toBackground();
      lo_store_leave(kMayGo);
      mayLeave_ = true;
      emscripten_async_call([](void* self) { static_cast<WebPlatform*>(self)->stayed(); }, this, 1000);
      break;
    case PageEvent::Leaves:
    case PageEvent::KeptForBack:
      toBackground();
      mayLeave_ = false;
      kept_ = event == PageEvent::KeptForBack;
      lo_store_leave(kept_ ? kKeptFrozen : kGoes);
      break;
    case PageEvent::Frozen:
      toBackground();
      frozen_ = true;
      lo_store_leave(kKeptFrozen);
      break;
    case PageEvent::Resumed:
      if (frozen_ && !kept_) lo_store_reopen(0);
      frozen_ = false;
      break;
    case PageEvent::Restored:
      // Another page of the game may have played meanwhile: the folder is read again, and the
      // game returns from it (storageReady), the time away credited as for any background.
      if (!kept_) break;
      kept_ = false;
      frozen_ = false;
      rereading_ = true;
      lo_store_reopen(1);
      break;
  }
}

void WebPlatform::stayed() {
  if (!mayLeave_) return;
  mayLeave_ = false;
  if (lo_page_visible()) pageShown();
}

bool WebPlatform::frame(bool draw) {
  if (director_->isEnding()) return false;
  clock_->advance(kFrame);
  if (!director_->isAnimationStopped()) {
    director_->setRenderer(draw ? renderer_.get() : nullptr);
    director_->step(static_cast<float>(kFrame));
    director_->setRenderer(renderer_.get());
    lastFrameDrawn_ = draw;
  }
  return !director_->isEnding();
}

void WebPlatform::enterBackground() {
  if (background_) return;
  director_->getEventDispatcher()->cancelAllTouches();
  touchId_ = -1;
  background_ = true;
  app_.applicationDidEnterBackground();
  director_->stopAnimation();
}

void WebPlatform::enterForeground() {
  if (!background_) return;
  background_ = false;
  app_.applicationWillEnterForeground();
  director_->startAnimation();
  restarted_ = true;
}

void WebPlatform::advanceClock(double seconds) { clock_->advance(seconds); }

bool WebPlatform::writeScreenshot(const std::string& path) {
  if (!lastFrameDrawn_) {
    // The last frame was stepped without drawing: draw its scene now, as the director would have.
    director_->drawFrame(*renderer_);
    lastFrameDrawn_ = true;
  }
  Image picture;
  if (!renderer_->readPixels(picture)) {
    log("web: cannot read the frame for %s", path.c_str());
    return false;
  }
  const auto png = picture.encodePng();
  if (!png || !FileUtils::getInstance().writeFileAtomic(path, *png)) {
    log("web: cannot write screenshot %s", path.c_str());
    return false;
  }
  return true;
}

std::string WebPlatform::runScript(const std::string& text) {
  if (!launched_ || scriptRunning_) return "{\"ok\":false,\"line\":0,\"error\":\"the game is not running\"}";
  InputScript::Error error;
  auto script = InputScript::parse(text, &error);
  if (!script)
    return "{\"ok\":false,\"line\":" + std::to_string(error.line) + ",\"error\":" + jsonQuoted(error.message) + "}";
  followRealTime();
  scriptRunning_ = true;
  SpriteFrameCache::getInstance().setPreparedAtOnce(true);
  ScriptRunner runner(*this, *script, false);
  const ScriptRunner::Outcome outcome = runner.run();
  scriptRunning_ = false;
  SpriteFrameCache::getInstance().setPreparedAtOnce(false);
  lastReal_ = emscripten_get_now();  // the script's own frames stand for the time it took
  restarted_ = true;
  if (director_->isEnding()) ended();
  if (outcome == ScriptRunner::Outcome::Failed)
    return "{\"ok\":false,\"line\":" + std::to_string(runner.failedLine()) + ",\"error\":" + jsonQuoted(runner.failure()) + "}";
  if (runner.hadWriteError()) return "{\"ok\":false,\"line\":0,\"error\":\"a file could not be written\"}";
  return "{\"ok\":true}";
}

std::string WebPlatform::frameStats() const {
  const struct mallinfo m = mallinfo();
  char text[240];
  std::snprintf(text, sizeof text,
                "{\"frames\":%lld,\"stepMs\":%.3f,\"drawCalls\":%d,\"heapBytes\":%zu,\"usedBytes\":%d}",
                static_cast<long long>(liveFrames_), stepMilliseconds_, renderer_ ? renderer_->lastFrameStats().drawCalls : 0,
                static_cast<std::size_t>(lo_heap_bytes()), m.uordblks);
  return text;
}

bool WebPlatform::resizeFrame(int, int, std::string& why) {
  why = "the page's canvas decides the screen's size here";
  return false;
}

void WebPlatform::setPageInsets(const ScreenInsets& cssInsets) {
  pageInsets_ = cssInsets;
  insetsPending_ = true;
  applyInsets();
}

void WebPlatform::applyInsets() {
  if (!insetsPending_ || !director_) return;
  insetsPending_ = false;
  // CSS pixels of the page to the canvas's drawing-buffer pixels.
  const float sx = cssWidth_ > 0 ? static_cast<float>(canvasWidth_ / cssWidth_) : 1.0f;
  const float sy = cssHeight_ > 0 ? static_cast<float>(canvasHeight_ / cssHeight_) : 1.0f;
  director_->setSafeAreaInsets(
      ScreenInsets{pageInsets_.top * sy, pageInsets_.right * sx, pageInsets_.bottom * sy, pageInsets_.left * sx});
}

std::string WebPlatform::screen() const {
  if (!director_) return "null";
  const auto rect = [](const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.3f,%.3f,%.3f,%.3f]", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return std::string(text);
  };
  const ScreenInsets& in = director_->getSafeAreaInsets();
  char head[200];
  std::snprintf(head, sizeof head,
                "{\"frame\":[%d,%d],\"css\":[%.3f,%.3f],\"scale\":%.6f,\"insets\":[%.3f,%.3f,%.3f,%.3f],", canvasWidth_,
                canvasHeight_, cssWidth_, cssHeight_, director_->getDesignScale(), in.top, in.right, in.bottom, in.left);
  return std::string(head) + "\"visible\":" + rect(director_->getVisibleRect()) + ",\"safe\":" +
         rect(director_->getSafeRect()) + ",\"canvas\":" + rect(director_->getCanvasRect()) + "}";
}

std::string WebPlatform::nodes() const {
  return director_ ? NodeTree::toJson(director_->getRunningScene()) : std::string("null");
}

}  // namespace engine

// The page's entry points.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lo_script(const char* text) {
  static std::string result;
  engine::WebPlatform* p = engine::WebPlatform::instance();
  result = p ? p->runScript(text ? text : "") : "{\"ok\":false,\"line\":0,\"error\":\"the game is not running\"}";
  return result.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lo_nodes() {
  static std::string result;
  engine::WebPlatform* p = engine::WebPlatform::instance();
  result = p ? p->nodes() : "null";
  return result.c_str();
}

// How design points lie on the canvas: its size in drawing-buffer and CSS pixels, the scale
// (buffer pixels a point), the safe-area insets in buffer pixels and the visible, safe and
// canvas rectangles in design points (x, y from the bottom-left, width, height).
EMSCRIPTEN_KEEPALIVE const char* lo_screen() {
  static std::string result;
  engine::WebPlatform* p = engine::WebPlatform::instance();
  result = p ? p->screen() : "null";
  return result.c_str();
}

// The page's safe-area insets in CSS pixels (env(safe-area-inset-*)), measured by the page.
EMSCRIPTEN_KEEPALIVE void lo_set_insets(double top, double right, double bottom, double left) {
  if (engine::WebPlatform* p = engine::WebPlatform::instance())
    p->setPageInsets(engine::ScreenInsets{static_cast<float>(top), static_cast<float>(right),
                                          static_cast<float>(bottom), static_cast<float>(left)});
}

EMSCRIPTEN_KEEPALIVE const char* lo_frame_stats() {
  static std::string result;
  engine::WebPlatform* p = engine::WebPlatform::instance();
  result = p ? p->frameStats() : "null";
  return result.c_str();
}

EMSCRIPTEN_KEEPALIVE void lo_sync() {
  if (engine::WebPlatform* p = engine::WebPlatform::instance()) p->sync();
}

EMSCRIPTEN_KEEPALIVE void lo_storage_ready(int ok) {
  if (engine::WebPlatform* p = engine::WebPlatform::instance()) p->storageReady(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void lo_key_back() {
  if (engine::WebPlatform* p = engine::WebPlatform::instance()) p->backKey();
}

EMSCRIPTEN_KEEPALIVE void lo_page_event(int event) {
  if (event < 0 || event > static_cast<int>(engine::WebPlatform::PageEvent::Restored)) return;
  if (engine::WebPlatform* p = engine::WebPlatform::instance()) p->pageEvent(static_cast<engine::WebPlatform::PageEvent>(event));
}

EMSCRIPTEN_KEEPALIVE void lo_store_written() {
  if (engine::WebPlatform* p = engine::WebPlatform::instance()) p->written();
}

}  // extern "C"
