// Headless runs: fixed 1/60 s frames, a manual clock, scripted input and offscreen pictures.
#include "engine/platform/HeadlessPlatform.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/NodePath.h"
#include "engine/platform/NodeTree.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <limits>

namespace engine {

namespace {

using Kind = InputScript::Kind;

// Set by Ctrl-C (SIGINT) or a polite stop (SIGTERM); the next frame ends the run as a closed window
// would, so the game saves and a temporary data folder is removed.
volatile std::sig_atomic_t stopRequested = 0;
// Only sets a flag, since little else is allowed inside a signal handler; frame() polls it before
// each frame.
extern "C" void requestStop(int) { stopRequested = 1; }

// Rounds to the nearest whole frame: 0.5 s gives 30, 0.01 s gives 1 (0.6 rounded) and 0.008 s
// gives 0. Negative lengths give 0, and NaN fails the comparison below, so it counts as endless.
std::int64_t framesFor(double seconds) {
  const double frames = std::round(seconds * 60);
  // Absurd lengths mean "for ever"; they must not wrap around.
  if (!(frames < 9.0e18)) return std::numeric_limits<std::int64_t>::max();
  return frames > 0 ? static_cast<std::int64_t>(frames) : 0;
}

// Frames a command takes: tap is down on one frame and up on the next; a drag is down, one move
// a frame, then up.
std::int64_t framesOf(const InputScript::Command& c) {
  // Has to agree with the frames runOnce() really runs, because pictureWantedAfter() relies on it
  // to find the last frame before a screenshot. It counts one pass and leaves out the repeat
  // count. A drag of 0.5 s takes 32: one down, 30 moves, one up.
  switch (c.kind) {
    case Kind::Wait: return framesFor(c.seconds);
    case Kind::Tap:
    case Kind::TapNode: return 2;
    case Kind::Drag: return 2 + std::max<std::int64_t>(1, framesFor(c.seconds));
    case Kind::KeyBack:
    case Kind::Wheel: return 1;
    default: return 0;
  }
}

// Every scripted touch uses this one id, so that its began, moved and ended calls belong to the
// same finger.
constexpr int kFinger = 0;

}  // namespace

HeadlessPlatform::HeadlessPlatform(Application& app, PlatformOptions options, std::optional<InputScript> script)
    : app_(app), options_(std::move(options)), script_(std::move(script)) {}

HeadlessPlatform::~HeadlessPlatform() = default;

int HeadlessPlatform::run() {
  // The flag is static and outlives a run, so a stop left from an earlier run would end this one
  // at its first frame. The former handlers are put back afterwards.
  stopRequested = 0;
  const auto previousInt = std::signal(SIGINT, requestStop);
  const auto previousTerm = std::signal(SIGTERM, requestStop);
  const int code = runFrames();
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return code;
}

int HeadlessPlatform::runFrames() {
  renderer_ = SdlRenderer::createOffscreen(kWidth, kHeight);
  if (!renderer_) {
    logError("headless: cannot create the offscreen renderer");
    return 1;
  }
  director_ = Director::getInstance();
  director_->setPlatform(PlatformKind::HEADLESS, false);
  director_->createView(app_.identity().title);
  director_->setFrameSize(kWidth, kHeight);
  // Textures are always real; the director only gets the renderer on frames that are pictured.
  TextureCache::getInstance().setRenderer(renderer_.get());
  director_->setRenderer(nullptr);
  // The listener is in place before the application launches, so sounds asked for during launch
  // are logged too, at frame 0.
  if (!startAudio()) {
    finish(false);
    return 1;
  }
  // From here time moves only through frame() and the clock command, so with a given start time
  // the game sees the same times in every run.
  clock_ = std::make_shared<ManualClock>(options_.now.value_or(SystemClock().now()));
  Clock::setCurrent(clock_);
  if (options_.seconds) frameLimit_ = framesFor(*options_.seconds);

  if (!app_.applicationDidFinishLaunching()) {
    logError("headless: the application did not launch");
    finish(false);
    return 1;
  }

  bool ended = false;
  if (script_) {
    const auto& commands = script_->commands();
    for (std::size_t i = 0; i < commands.size() && !ended; ++i) {
      switch (runCommand(i)) {
        case Outcome::Continue: break;
        case Outcome::End: ended = true; break;
        // fail() has already set the exit code to 1.
        case Outcome::Failed: finish(false); return exitCode_;
      }
    }
  }
  if (!ended) {
    // The limit counts the script's frames as well: with a limit of 600 and a script that took
    // 200, 400 more run here. A script without a limit ends the run when its commands are done.
    if (frameLimit_) {
      frames(std::max<std::int64_t>(0, *frameLimit_ - frameCount_), !options_.screenshot.empty());
    } else if (!script_) {
      // Nothing to stop the run but the application itself.
      while (frame(false)) {
      }
    }
  }
  finish(true);
  return exitCode_;
}

// Runs one frame and tells whether another may follow. False can mean that no frame ran, because
// the run was already over, or that this one ran and was the last. Callers stop in both cases.
bool HeadlessPlatform::frame(bool draw) {
  if (director_->isEnding()) return false;
  if (stopRequested) {
    // The value 2 marks a stop already logged, so further calls stay quiet.
    if (stopRequested != 2) log("headless: stopped by a signal; ending as a closed window does");
    stopRequested = 2;
    return false;
  }
  if (frameLimit_ && frameCount_ >= *frameLimit_) return false;
  // The final screenshot needs the last frame drawn, even when the caller, such as the middle of a
  // drag, asked for none.
  if (frameLimit_ && frameCount_ + 1 == *frameLimit_ && !options_.screenshot.empty()) draw = true;
  // The clock and the count move on even while the animation is stopped, so waiting in the
  // background still uses up time and the frame limit. lastFrameDrawn_ stays as it was then, since
  // the picture has not changed.
  clock_->advance(kFrame);
  ++frameCount_;
  if (!director_->isAnimationStopped()) {
    director_->setRenderer(draw ? renderer_.get() : nullptr);
    director_->step(static_cast<float>(kFrame));
    director_->setRenderer(nullptr);
    lastFrameDrawn_ = draw;
  }
  return !director_->isEnding() && !(frameLimit_ && frameCount_ >= *frameLimit_);
}

bool HeadlessPlatform::frames(std::int64_t count, bool drawLast) {
  for (std::int64_t k = 0; k < count; ++k)
    if (!frame(drawLast && k + 1 == count)) return false;
  return true;
}

// Tells whether the last frame of this command is the one a picture will show, so that only such
// frames are drawn. Commands that take no frames are passed over: in "tap, clock, screenshot" the
// tap's last frame is drawn, but in "tap, wait 1, screenshot" only the wait's is.
bool HeadlessPlatform::pictureWantedAfter(std::size_t index) const {
  const auto& commands = script_->commands();
  for (std::size_t j = index + 1; j < commands.size(); ++j) {
    if (commands[j].kind == Kind::Screenshot) return true;
    if (commands[j].kind == Kind::Quit) break;
    if (framesOf(commands[j]) > 0) return false;
  }
  // Nothing later in the script runs a frame, so the picture at the end of the run may show this
  // one.
  return !options_.screenshot.empty();
}

bool HeadlessPlatform::startAudio() {
  auto audio = std::make_shared<SilentAudioEngine>();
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

HeadlessPlatform::Outcome HeadlessPlatform::runCommand(std::size_t index) {
  const auto& c = script_->commands()[index];
  const bool picture = pictureWantedAfter(index);
  for (long k = 1; k <= c.repeat; ++k) {
    // Only the last repetition can be the frame in the picture; the ones before it run undrawn.
    const Outcome outcome = runOnce(c, picture && k == c.repeat);
    if (outcome != Outcome::Continue) return outcome;
  }
  return Outcome::Continue;
}

HeadlessPlatform::Outcome HeadlessPlatform::fail(const InputScript::Command& c, const std::string& why) {
  logError("script line %d: %s", c.line, why.c_str());
  exitCode_ = 1;
  return Outcome::Failed;
}

HeadlessPlatform::Outcome HeadlessPlatform::runOnce(const InputScript::Command& c, bool picture) {
  EventDispatcher* events = director_->getEventDispatcher();
  // In the background a phone delivers no touches or keys: the frames pass, the input is lost.
  const bool deliver = !background_;
  if (!deliver && (c.kind == Kind::Tap || c.kind == Kind::TapNode || c.kind == Kind::Drag || c.kind == Kind::KeyBack ||
                   c.kind == Kind::Wheel))
    log("script line %d: not delivered, the application is in the background", c.line);
  auto touch = [&](void (EventDispatcher::*phase)(int, const Vec2&), Vec2 p) {
    if (deliver) (events->*phase)(kFinger, p);
  };
  // A frame that ends the run is a normal end, not a failed command, and leaves the exit code
  // alone.
  auto next = [&](bool ok) { return ok ? Outcome::Continue : Outcome::End; };
  auto tapAt = [&](Vec2 p) {
    touch(&EventDispatcher::dispatchTouchBegan, p);
    if (!frame(false)) return Outcome::End;
    touch(&EventDispatcher::dispatchTouchEnded, p);
    return next(frame(picture));
  };
  Scene* scene = director_->getRunningScene();

  switch (c.kind) {
    case Kind::Wait:
      return next(frames(framesFor(c.seconds), picture));
    case Kind::Tap:
      return tapAt(c.from);
    case Kind::TapNode: {
      // The centre is taken once, before the touch goes down, so the release lands on the same
      // point even if the node moves in the frame between.
      if (Node* node = NodePath::resolveShown(scene, c.text)) return tapAt(NodePath::worldCenter(node));
      // Looks among hidden nodes as well, only to tell a node that is not shown from one that does
      // not exist.
      const bool hidden = !NodePath::resolveAll(scene, c.text).empty();
      return fail(c, "tap-node " + c.text + (hidden ? ": no such node is shown" : ": no such node in the running scene"));
    }
    case Kind::Expect:
      if (!NodePath::resolveShown(scene, c.text))
        return fail(c, "expect " + c.text + ": no such node is shown" +
                           (NodePath::resolveAll(scene, c.text).empty() ? "" : " (there are hidden ones)"));
      return Outcome::Continue;
    case Kind::ExpectNot:
      if (Node* shown = NodePath::resolveShown(scene, c.text)) {
        const Vec2 at = NodePath::worldCenter(shown);
        return fail(c, "expect-not " + c.text + ": one is shown, centred at (" + std::to_string(static_cast<int>(at.x)) +
                           ", " + std::to_string(static_cast<int>(at.y)) + ")");
      }
      return Outcome::Continue;
    case Kind::Drag: {
      touch(&EventDispatcher::dispatchTouchBegan, c.from);
      if (!frame(false)) return Outcome::End;
      const std::int64_t moves = std::max<std::int64_t>(1, framesFor(c.seconds));
      for (std::int64_t k = 1; k <= moves; ++k) {
        // Runs from just above 0 up to 1, so the last move reaches the end point before the touch
        // goes up. With 3 moves from x 100 to 160 the finger passes 120, 140 and 160.
        const float t = static_cast<float>(k) / static_cast<float>(moves);
        touch(&EventDispatcher::dispatchTouchMoved, c.from + (c.to - c.from) * t);
        if (!frame(false)) return Outcome::End;
      }
      touch(&EventDispatcher::dispatchTouchEnded, c.to);
      return next(frame(picture));
    }
    case Kind::KeyBack:
      if (deliver) {
        events->dispatchKeyPressed(KeyCode::BACK);
        events->dispatchKeyReleased(KeyCode::BACK);
      }
      return next(frame(picture));
    case Kind::Wheel:
      if (deliver) events->dispatchScroll(c.from, static_cast<float>(c.notches));
      return next(frame(picture));
    case Kind::Background:
      enterBackground();
      return Outcome::Continue;
    case Kind::Foreground:
      enterForeground();
      return Outcome::Continue;
    case Kind::Clock:
      clock_->advance(c.seconds);
      return Outcome::Continue;
    case Kind::Screenshot:
      // A picture that cannot be written makes the exit code 1 but lets the script go on, unlike a
      // failed expectation, which ends the run.
      if (!writeScreenshot(c.text)) exitCode_ = 1;
      return Outcome::Continue;
    case Kind::Nodes:
      if (!FileUtils::getInstance().writeFileAtomic(c.text, NodeTree::toJson(scene))) {
        logError("script line %d: cannot write the node tree to %s", c.line, c.text.c_str());
        exitCode_ = 1;
      }
      return Outcome::Continue;
    case Kind::Quit:
      return Outcome::End;
  }
  return Outcome::Continue;
}

void HeadlessPlatform::enterBackground() {
  // Open touches are cancelled first, while the application still counts as being in front, so
  // none is left waiting for an end that would not be delivered.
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
    renderer_->setViewport(kWidth, kHeight, director_->getDesignScale(), director_->getVisibleOrigin());
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    if (Scene* scene = director_->getRunningScene()) scene->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
    // Further screenshots before the next frame can then read the same pixels without drawing
    // again.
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

void HeadlessPlatform::finish(bool normalEnd) {
  if (normalEnd) {
    // Has to come before the reset below, as it may still draw the running scene.
    if (!options_.screenshot.empty() && !writeScreenshot(options_.screenshot)) exitCode_ = 1;
    // Ending like a closed window: the application saves as it does going to the background,
    // unless it asked to end itself or is already there.
    if (!director_->isEnding() && !background_) app_.applicationDidEnterBackground();
  }
  // The texture cache was handed a plain pointer to the renderer, so the engine is reset while the
  // renderer still exists.
  resetEngineAfterRun(director_);
  renderer_.reset();
}

}  // namespace engine
