// Headless runs: fixed 1/60 s frames, a manual clock, scripted input and offscreen pictures.
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Clipboard.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineReset.h"
#include "engine/scripting/ScriptRunner.h"
#include "engine/platform/desktop/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <limits>

namespace engine {

namespace {

// Set by Ctrl-C (SIGINT) or a polite stop (SIGTERM); the next frame ends the run as a closed window
// would, so the game saves and a temporary data folder is removed.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void requestStop(int) { stopRequested = 1; }

}  // namespace

HeadlessPlatform::HeadlessPlatform(Application& app, PlatformOptions options, std::optional<InputScript> script)
    : app_(app), options_(std::move(options)), script_(std::move(script)) {}

HeadlessPlatform::~HeadlessPlatform() = default;

int HeadlessPlatform::run() {
  stopRequested = 0;
  const auto previousInt = std::signal(SIGINT, requestStop);
  const auto previousTerm = std::signal(SIGTERM, requestStop);
  const int code = runFrames();
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return code;
}

int HeadlessPlatform::runFrames() {
  director_ = Director::getInstance();
  const Size design = director_->getDesignResolutionSize();
  const int width = options_.width > 0 ? options_.width : static_cast<int>(std::lround(design.width));
  const int height = options_.height > 0 ? options_.height : static_cast<int>(std::lround(design.height));
  // One surface for the whole run (the textures belong to its renderer): as large as the
  // largest screen the script turns to.
  side_ = std::max(width, height);
  if (script_)
    for (const auto& c : script_->commands())
      if (c.kind == InputScript::Kind::Resize) side_ = std::max({side_, static_cast<int>(c.from.x), static_cast<int>(c.from.y)});
  renderer_ = SdlRenderer::createOffscreen(side_, side_);
  if (!renderer_) {
    logError("headless: cannot create the offscreen renderer");
    return 1;
  }
  director_->setPlatform(PlatformKind::HEADLESS, false);
  director_->createView(app_.identity().title);
  director_->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  // Textures are always real; the director only gets the renderer on frames that are pictured.
  TextureCache::getInstance().setRenderer(renderer_.get());
  director_->setRenderer(nullptr);
  if (!startAudio()) {
    finish(false);
    return 1;
  }
  clock_ = std::make_shared<ManualClock>(options_.now.value_or(SystemClock().now()));
  Clock::setCurrent(clock_);
  // The clipboard of a run is one in memory, empty at the start; scripts set and read it.
  Clipboard::setCurrent(nullptr);
  if (options_.seconds) frameLimit_ = ScriptRunner::framesFor(*options_.seconds);
  if (!options_.frameStats.empty() && !frameStats_.open(options_.frameStats)) {
    finish(false);
    return 1;
  }

  if (!app_.applicationDidFinishLaunching()) {
    logError("headless: the application did not launch");
    finish(false);
    return 1;
  }

  bool ended = false;
  const InputScript none;
  ScriptRunner runner(*this, script_ ? *script_ : none, !options_.screenshot.empty());
  if (script_) {
    const ScriptRunner::Outcome outcome = runner.run(exitCode_);
    if (outcome == ScriptRunner::Outcome::Failed) {
      finish(false);
      return exitCode_;
    }
    ended = outcome == ScriptRunner::Outcome::End;
  }
  if (!ended) {
    if (frameLimit_) {
      runner.frames(std::max<std::int64_t>(0, *frameLimit_ - frameCount_), !options_.screenshot.empty());
    } else if (!script_) {
      // Nothing to stop the run but the application itself.
      while (frame(false)) {
      }
    }
  }
  finish(true);
  return exitCode_;
}

bool HeadlessPlatform::frame(bool draw) {
  if (director_->isEnding()) return false;
  if (stopRequested) {
    if (stopRequested != 2) log("headless: stopped by a signal; ending as a closed window does");
    stopRequested = 2;
    return false;
  }
  if (frameLimit_ && frameCount_ >= *frameLimit_) return false;
  if (frameLimit_ && frameCount_ + 1 == *frameLimit_ && !options_.screenshot.empty()) draw = true;
  clock_->advance(kFrame);
  ++frameCount_;
  if (!director_->isAnimationStopped()) {
    // Counting what drawing costs needs every frame drawn.
    draw = draw || frameStats_.isOpen();
    director_->setRenderer(draw ? renderer_.get() : nullptr);
    director_->step(static_cast<float>(kFrame));
    director_->setRenderer(nullptr);
    lastFrameDrawn_ = draw;
    if (draw && director_->getRunningScene()) frameStats_.record(renderer_->lastFrameStats(), frameCount_ * kFrame);
  }
  return !director_->isEnding() && !(frameLimit_ && frameCount_ >= *frameLimit_);
}

bool HeadlessPlatform::startAudio() {
  auto audio = std::make_shared<SilentAudioEngine>();
  // The run reads the calls as they come, through the listener; kept, a day of taps would keep
  // every one of them.
  audio->setKeepingCalls(false);
  if (!options_.soundLog.empty()) {
    soundLog_.reset(std::fopen(options_.soundLog.c_str(), "w"));
    if (!soundLog_) {
      logError("headless: cannot write the sound log %s", options_.soundLog.c_str());
      return false;
    }
  }
  // What the game asked to play, with the frame it asked in.
  audio->setListener([this](const std::string& line) {
    if (soundLog_) {
      std::fprintf(soundLog_.get(), "frame %lld: %s\n", static_cast<long long>(frameCount_), line.c_str());
      std::fflush(soundLog_.get());
    } else {
      log("sound at frame %lld: %s", static_cast<long long>(frameCount_), line.c_str());
    }
  });
  AudioEngine::setInstance(audio);
  return true;
}

void HeadlessPlatform::advanceClock(double seconds) { clock_->advance(seconds); }

void HeadlessPlatform::enterBackground() {
  director_->getEventDispatcher()->cancelAllTouches();
  background_ = true;
  app_.applicationDidEnterBackground();
  director_->stopAnimation();
}

void HeadlessPlatform::enterForeground() {
  background_ = false;
  app_.applicationWillEnterForeground();
  director_->startAnimation();
}

bool HeadlessPlatform::writeScreenshot(const std::string& path) {
  if (!lastFrameDrawn_) {
    // The last frame was stepped without drawing (or none has run): draw its scene now, as the
    // director would have.
    director_->drawFrame(*renderer_);
    lastFrameDrawn_ = true;
  }
  Image picture;
  if (!renderer_->readPixels(picture)) {
    logError("headless: cannot read the frame for %s", path.c_str());
    return false;
  }
  const auto png = picture.encodePng();
  if (!png || !FileUtils::getInstance().writeFileAtomic(path, *png)) {
    logError("headless: cannot write screenshot %s", path.c_str());
    return false;
  }
  return true;
}

bool HeadlessPlatform::resizeFrame(int width, int height, std::string& why) {
  if (width > side_ || height > side_) {
    why = "larger than this run's offscreen surface";
    return false;
  }
  director_->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  lastFrameDrawn_ = false;  // the last picture has the old size
  return true;
}

void HeadlessPlatform::finish(bool normalEnd) {
  if (normalEnd) {
    if (!options_.screenshot.empty() && !writeScreenshot(options_.screenshot)) exitCode_ = 1;
    // Ending like a closed window: the application saves as it does going to the background,
    // unless it asked to end itself or is already there.
    if (!director_->isEnding() && !background_) app_.applicationDidEnterBackground();
  }
  frameStats_.close();
  resetEngineAfterRun(director_);
  renderer_.reset();
}

}  // namespace engine
