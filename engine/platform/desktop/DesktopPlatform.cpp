// The desktop frame loop over an SDL2 window.
#include "engine/platform/desktop/DesktopPlatform.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/desktop/SdlAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineReset.h"
#include "engine/platform/desktop/SdlClipboard.h"
#include "engine/platform/desktop/SingleInstance.h"
#include "engine/render/Image.h"
#include "engine/render/GlRenderer.h"
#include "engine/platform/desktop/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kFinger = 0;

// SDL turns SIGINT and SIGTERM into a quit; a closed terminal's SIGHUP would end the game
// without its save, so it closes the window instead.
volatile std::sig_atomic_t hungUp = 0;
extern "C" void hangUp(int) { hungUp = 1; }

// Holds that handler for the length of a run.
class HangUpHandler {
 public:
  HangUpHandler() {
    hungUp = 0;
    previous_ = std::signal(SIGHUP, hangUp);
  }
  ~HangUpHandler() { std::signal(SIGHUP, previous_); }
  HangUpHandler(const HangUpHandler&) = delete;
  HangUpHandler& operator=(const HangUpHandler&) = delete;

 private:
  void (*previous_)(int) = SIG_DFL;
};

double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

DesktopPlatform::DesktopPlatform(Application& app, PlatformOptions options, std::optional<InputScript> script)
    : app_(app), options_(std::move(options)), script_(std::move(script)) {}

DesktopPlatform::~DesktopPlatform() = default;

int DesktopPlatform::run() {
  const HangUpHandler hangUpHandler;
  const GLContextAttrs attrs = app_.glContextAttrs();
  const std::string title = app_.identity().title;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
  const AppIdentity identity = app_.identity();
  // The window's class is the application's folder name whatever the executable is called, so
  // that a desktop entry's StartupWMClass finds it; the sound server shows the title.
  const std::string windowClass = FileUtils::getInstance().folderName();
  ::setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
  SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());
  // The first window has the shape of the application's design area.
  const Size design = Director::getInstance()->getDesignResolutionSize();
  if (!window_.open(title, static_cast<double>(design.width) / static_cast<double>(design.height))) return 1;
  // The game runs: this is a session of its own in the log.
  Log::startFile();
  // A second start from the menu brings this window forward.
  auto& files = FileUtils::getInstance();
  secondStarts_ = SingleInstance::listen(SingleInstance::socketPath(files.getRuntimeFolder(), files.getWritablePath()));
  showIcon(identity.iconFile);
  Clipboard::setCurrent(std::make_shared<SdlClipboard>());

  if (window_.hasGlContext()) {
    renderer_ = std::make_unique<GlRenderer>([this] { window_.present(); });
  } else {
    renderer_ = std::make_unique<SdlRenderer>(window_.renderer());
  }
  director_ = Director::getInstance();
  director_->setPlatform(PlatformKind::DESKTOP, window_.isOnDisplay());
  director_->createView(title);
  applyDrawableSize();
  director_->setRenderer(renderer_.get());
  TextureCache::getInstance().setRenderer(renderer_.get());
  // Frames are shown as they come: what a screen waits for is made behind the one before.
  SpriteFrameCache::getInstance().setPreparedAtOnce(false);
  // Without a sound device the engine logs it and stays silent.
  AudioEngine::setInstance(std::make_shared<SdlAudioEngine>());
  if (options_.now || script_) {
    clock_ = std::make_shared<ManualClock>(options_.now.value_or(SystemClock().now()));
    Clock::setCurrent(clock_);
  }
  if (!options_.frameStats.empty() && !frameStats_.open(options_.frameStats)) {
    finish(false);
    return 1;
  }

  if (!app_.applicationDidFinishLaunching()) {
    logError("desktop: the application did not launch");
    finish(false);
    return 1;
  }
  if (script_) {
    ScriptRunner runner(*this, *script_, false);
    const ScriptRunner::Outcome outcome = runner.run(exitCode_);
    if (outcome == ScriptRunner::Outcome::Failed) {
      finish(false);
      return exitCode_;
    }
    if (outcome == ScriptRunner::Outcome::End || closed_ || director_->isEnding()) {
      finish(true);
      return exitCode_;
    }
  }

  double lastLoop = secondsNow();
  double lastStep = lastLoop;
  while (!director_->isEnding() && !closed_) {
    const bool paused = background_ || director_->isAnimationStopped();
    if (!pollEvents(paused ? 100 : 0)) break;

    const double now = secondsNow();
    if (clock_) clock_->advance(now - lastLoop);
    lastLoop = now;
    if (background_ || director_->isAnimationStopped()) {
      restarted_ = true;
      continue;
    }
    if (restarted_) {
      // The pause is not frame time; the application credits it itself on coming back.
      lastStep = now - director_->getAnimationInterval();
      restarted_ = false;
    }
    const double due = lastStep + director_->getAnimationInterval();
    if (now < due - 0.002) {
      SDL_Delay(static_cast<Uint32>((due - now) * 1000));
      continue;
    }
    const double dt = now - lastStep;
    lastStep = now;
    if (!stepFrame(dt)) break;
  }
  finish(true);
  return exitCode_;
}

bool DesktopPlatform::pollEvents(int waitMs) {
  for (const auto& event : window_.poll(waitMs)) handle(event);
  if (secondStarts_ && secondStarts_->poll()) {
    log("desktop: the game was started again; bringing its window forward");
    window_.comeForward();
  }
  if (hungUp) {
    log("desktop: the terminal hung up; closing the window");
    closed_ = true;
  }
  return !closed_ && !director_->isEnding();
}

bool DesktopPlatform::stepFrame(double dt) {
  director_->step(static_cast<float>(dt));
  simulated_ += dt;
  if (director_->getRunningScene()) {
    // The moment the start is measured to (bench_StartBench).
    if (!shownFirstFrame_) log("desktop: first frame on screen");
    shownFirstFrame_ = true;
    frameStats_.record(renderer_->lastFrameStats(), simulated_);
  }
  return !(options_.seconds && simulated_ >= *options_.seconds);
}

bool DesktopPlatform::frame(bool) {
  // Every frame of a window is drawn and shown. Lifecycle events the window sends (a close, a
  // minimise) take effect between the script's frames.
  if (!pollEvents(0)) return false;
  constexpr double kFrame = 1.0 / 60;
  clock_->advance(kFrame);
  if (background_ || director_->isAnimationStopped()) return true;
  return stepFrame(kFrame) && !director_->isEnding();
}

void DesktopPlatform::advanceClock(double seconds) { clock_->advance(seconds); }

bool DesktopPlatform::resizeFrame(int, int, std::string& why) {
  why = "a window keeps the size the player gives it";
  return false;
}

bool DesktopPlatform::writeScreenshot(const std::string& path) {
  Image picture;
  const auto png = renderer_->readPixels(picture) ? picture.encodePng() : std::nullopt;
  if (!png || !FileUtils::getInstance().writeFileAtomic(path, *png)) {
    logError("desktop: cannot write screenshot %s", path.c_str());
    return false;
  }
  return true;
}

void DesktopPlatform::applyDrawableSize() {
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  if (w > 0 && h > 0) director_->setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

void DesktopPlatform::showIcon(const std::string& file) {
  if (file.empty()) return;
  std::string why;
  const auto icon = Image::loadFile(FileUtils::getInstance().fullPathForFilename(file), &why);
  if (!icon) {
    log("desktop: no window icon %s: %s", file.c_str(), why.c_str());
    return;
  }
  window_.setIcon(icon->pixels.data(), icon->width, icon->height);
}

void DesktopPlatform::handle(const DesktopWindow::Event& event) {
  using K = DesktopWindow::Event::Kind;
  EventDispatcher* events = director_->getEventDispatcher();
  const bool input = event.kind == K::TouchBegan || event.kind == K::TouchMoved || event.kind == K::TouchEnded ||
                     event.kind == K::Wheel || event.kind == K::KeyPressed || event.kind == K::KeyReleased;
  // A minimised game hears no touches or keys, as a phone's game in the background hears none.
  if (input && background_) return;
  switch (event.kind) {
    case K::TouchBegan:
      events->dispatchTouchBegan(kFinger, director_->convertFramePointToDesign(event.pixel));
      break;
    case K::TouchMoved:
      events->dispatchTouchMoved(kFinger, director_->convertFramePointToDesign(event.pixel));
      break;
    case K::TouchEnded:
      events->dispatchTouchEnded(kFinger, director_->convertFramePointToDesign(event.pixel));
      break;
    case K::Wheel:
      events->dispatchScroll(director_->convertFramePointToDesign(event.pixel), event.notches);
      break;
    case K::KeyPressed:
      events->dispatchKeyPressed(event.key);
      break;
    case K::KeyReleased:
      events->dispatchKeyReleased(event.key);
      break;
    case K::Minimized:
      enterBackground();
      break;
    case K::Restored:
      enterForeground();
      break;
    case K::Resized:
      applyDrawableSize();
      break;
    case K::Close:
      closed_ = true;
      break;
    case K::LowMemory:
      // What no screen shows comes back when asked for.
      SpriteFrameCache::getInstance().removeUnusedTextures();
      break;
  }
}

void DesktopPlatform::enterBackground() {
  if (background_) return;
  director_->getEventDispatcher()->cancelAllTouches();
  background_ = true;
  app_.applicationDidEnterBackground();
  director_->stopAnimation();
}

void DesktopPlatform::enterForeground() {
  if (!background_) return;
  background_ = false;
  app_.applicationWillEnterForeground();
  director_->startAnimation();
  restarted_ = true;
}

void DesktopPlatform::finish(bool normalEnd) {
  if (normalEnd) {
    if (!options_.screenshot.empty() && !writeScreenshot(options_.screenshot)) exitCode_ = 1;
    // Closing the window is leaving for good: the application saves as it does going to the
    // background, unless it ended itself or is already there.
    if (!director_->isEnding() && !background_) app_.applicationDidEnterBackground();
  }
  frameStats_.close();
  secondStarts_.reset();
  resetEngineAfterRun(director_);
  renderer_.reset();
  window_.close();
}

}  // namespace engine
