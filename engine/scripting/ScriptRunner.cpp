// Input script commands as touches, keys and frames.
#include "engine/scripting/ScriptRunner.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Clipboard.h"
#include "engine/runtime/Director.h"
#include "engine/scene/OnScreen.h"
#include "engine/scripting/NodePath.h"
#include "engine/scripting/NodeTree.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
using Kind = InputScript::Kind;
// All scripted touches share this one id, so a press, its moves and its release belong to the same
// finger.
constexpr int kFinger = 0;
}  // namespace

std::int64_t ScriptRunner::framesFor(double seconds) {
  // At 60 frames a second 0.5 s is 30 frames. Rounding goes to the nearest frame, so 0.01 s (0.6)
  // gives one and 0.008 s (0.48) gives none.
  const double frames = std::round(seconds * 60);
  // Absurd lengths mean "for ever"; they must not wrap around.
  if (!(frames < 9.0e18)) return std::numeric_limits<std::int64_t>::max();
  return frames > 0 ? static_cast<std::int64_t>(frames) : 0;
}

// The frames one execution of a command takes, leaving its repeat count aside. It must agree with
// runOnce on which commands run frames, or pictureWantedAfter picks the wrong frame to draw.
std::int64_t ScriptRunner::framesOf(const InputScript::Command& c) {
  switch (c.kind) {
    case Kind::Wait: return framesFor(c.seconds);
    case Kind::Tap:
    case Kind::TapNode: return 2;
    // One frame for the press, one for each move and one for the release: a drag of 0.5 s takes
    // 32.
    case Kind::Drag: return 2 + std::max<std::int64_t>(1, framesFor(c.seconds));
    case Kind::Key:
    case Kind::Wheel: return 1;
    default: return 0;
  }
}

ScriptRunner::ScriptRunner(Host& host, const InputScript& script, bool pictureAtEnd)
    : host_(host), script_(script), pictureAtEnd_(pictureAtEnd) {}

// Only ever raises the code to 1 and otherwise leaves the caller's value alone. A file that could
// not be written does not stop the script, but it shows up here.
ScriptRunner::Outcome ScriptRunner::run(int& exitCode) {
  const Outcome outcome = run();
  if (outcome == Outcome::Failed || writeError_) exitCode = 1;
  return outcome;
}

// Continue means the script ran out of commands; End means a quit or a host that stopped giving
// frames; Failed means a command did not hold.
ScriptRunner::Outcome ScriptRunner::run() {
  const auto& commands = script_.commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Outcome outcome = runCommand(i);
    if (outcome != Outcome::Continue) return outcome;
  }
  return Outcome::Continue;
}

// Asks for a drawn frame only for the last of the count, and stops as soon as the host refuses
// one. A count of zero runs nothing and succeeds.
bool ScriptRunner::frames(std::int64_t count, bool drawLast) {
  for (std::int64_t k = 0; k < count; ++k)
    if (!host_.frame(drawLast && k + 1 == count)) return false;
  return true;
}

// Looks ahead to decide whether this command's last frame will be the one a screenshot shows. In
// "wait 1", "clock +5", "screenshot a.png" the wait must draw, as the clock runs no frames; with a
// tap in place of the clock, the tap draws instead. If neither a screenshot nor a command with
// frames follows before the end or a quit, pictureAtEnd_ decides.
bool ScriptRunner::pictureWantedAfter(std::size_t index) const {
  const auto& commands = script_.commands();
  for (std::size_t j = index + 1; j < commands.size(); ++j) {
    if (commands[j].kind == Kind::Screenshot) return true;
    if (commands[j].kind == Kind::Quit) break;
    if (framesOf(commands[j]) > 0) return false;
  }
  return pictureAtEnd_;
}

ScriptRunner::Outcome ScriptRunner::runCommand(std::size_t index) {
  const auto& c = script_.commands()[index];
  const bool picture = pictureWantedAfter(index);
  for (long k = 1; k <= c.repeat; ++k) {
    // Only the last repetition can leave the picture a later command needs, so the earlier ones
    // run undrawn.
    const Outcome outcome = runOnce(c, picture && k == c.repeat);
    if (outcome != Outcome::Continue) return outcome;
  }
  return Outcome::Continue;
}

// Records the line and reason for the caller of the run and returns Failed, so a command can end
// with "return fail(...)".
ScriptRunner::Outcome ScriptRunner::fail(const InputScript::Command& c, const std::string& why) {
  logError("script line %d: %s", c.line, why.c_str());
  failedLine_ = c.line;
  failure_ = why;
  return Outcome::Failed;
}

ScriptRunner::Outcome ScriptRunner::runOnce(const InputScript::Command& c, bool picture) {
  Director* director = Director::getInstance();
  EventDispatcher* events = director->getEventDispatcher();
  // In the background a phone delivers no touches or keys: the frames pass, the input is lost.
  const bool deliver = !host_.inBackground();
  if (!deliver && (c.kind == Kind::Tap || c.kind == Kind::TapNode || c.kind == Kind::Drag || c.kind == Kind::Key ||
                   c.kind == Kind::Wheel))
    log("script line %d: not delivered, the application is in the background", c.line);
  // Only the dispatch is skipped in the background. The frames around it still run, so the script
  // takes the same simulated time either way.
  auto touch = [&](void (EventDispatcher::*phase)(int, const Vec2&), Vec2 p) {
    if (deliver) (events->*phase)(kFinger, p);
  };
  auto next = [&](bool ok) { return ok ? Outcome::Continue : Outcome::End; };
  // The frame between press and release lets the scene run once with the finger down. If the host
  // ends there, no release is sent.
  auto tapAt = [&](Vec2 p) {
    touch(&EventDispatcher::dispatchTouchBegan, p);
    if (!host_.frame(false)) return Outcome::End;
    touch(&EventDispatcher::dispatchTouchEnded, p);
    return next(host_.frame(picture));
  };
  // Fetched anew on each execution, so a repeated tap-node or expect looks at the scene that the
  // previous repetition left running.
  Scene* scene = director->getRunningScene();

  switch (c.kind) {
    case Kind::Wait:
      return next(frames(framesFor(c.seconds), picture));
    case Kind::Tap:
      return tapAt(c.from);
    case Kind::TapNode: {
      // The node serves only to find a point: the touch goes to its centre like a plain tap. The
      // lookup also happens in the background, so a missing node fails the script there too.
      if (Node* node = NodePath::resolveShown(scene, c.text)) return tapAt(OnScreen::worldCenter(node));
      // Tells a node that exists but cannot be seen from a wrong path; it affects only the
      // message.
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
        const Vec2 at = OnScreen::worldCenter(shown);
        return fail(c, "expect-not " + c.text + ": one is shown, centred at (" + std::to_string(static_cast<int>(at.x)) +
                           ", " + std::to_string(static_cast<int>(at.y)) + ")");
      }
      return Outcome::Continue;
    case Kind::Drag: {
      touch(&EventDispatcher::dispatchTouchBegan, c.from);
      if (!host_.frame(false)) return Outcome::End;
      // At least one move, so that a drag of 0 seconds still passes through its end point before
      // the release.
      const std::int64_t moves = std::max<std::int64_t>(1, framesFor(c.seconds));
      for (std::int64_t k = 1; k <= moves; ++k) {
        // Counting from 1 makes the last step exactly 1: with 3 moves the finger is at a third,
        // two thirds and the end.
        const float t = static_cast<float>(k) / static_cast<float>(moves);
        touch(&EventDispatcher::dispatchTouchMoved, c.from + (c.to - c.from) * t);
        if (!host_.frame(false)) return Outcome::End;
      }
      touch(&EventDispatcher::dispatchTouchEnded, c.to);
      return next(host_.frame(picture));
    }
    case Kind::Key:
      // Press and release go out together before the frame, so no frame runs with the key held
      // down.
      if (deliver) {
        events->dispatchKeyPressed(c.key);
        events->dispatchKeyReleased(c.key);
      }
      return next(host_.frame(picture));
    case Kind::Wheel:
      if (deliver) events->dispatchScroll(c.from, static_cast<float>(c.notches));
      return next(host_.frame(picture));
    case Kind::Background:
      host_.enterBackground();
      return Outcome::Continue;
    case Kind::Foreground:
      host_.enterForeground();
      return Outcome::Continue;
    case Kind::Clock:
      host_.advanceClock(c.seconds);
      return Outcome::Continue;
    case Kind::Resize: {
      std::string why;
      // The parser has limited both sides to whole numbers from 1 to 4096, so the casts lose
      // nothing.
      if (!host_.resizeFrame(static_cast<int>(c.from.x), static_cast<int>(c.from.y), why)) return fail(c, "resize: " + why);
      return Outcome::Continue;
    }
    case Kind::Insets: {
      const ScreenInsets insets{c.from.x, c.from.y, c.to.x, c.to.y};
      director->setSafeAreaInsets(insets);
      // Reading the insets back shows whether the director took them; any difference from what was
      // asked fails the script.
      if (!(director->getSafeAreaInsets() == insets)) return fail(c, "insets: they leave no screen");
      return Outcome::Continue;
    }
    case Kind::Screenshot:
      // Writes what was last drawn and runs no frame itself, which is why earlier commands have to
      // look ahead with pictureWantedAfter. A failed write is only noted, and the script goes on.
      if (!host_.writeScreenshot(c.text)) writeError_ = true;
      return Outcome::Continue;
    case Kind::Nodes:
      // Describes the scene as it stood when this command began; with none running the file holds
      // null.
      if (!FileUtils::getInstance().writeFileAtomic(c.text, NodeTree::toJson(scene))) {
        logError("script line %d: cannot write the node tree to %s", c.line, c.text.c_str());
        writeError_ = true;
      }
      return Outcome::Continue;
    case Kind::Clipboard:
    case Kind::ExpectClipboard: {
      // The platform's own clipboard (the desktop's, the browser's) is the player's: the scripts
      // set and read only the one in memory.
      auto* memory = dynamic_cast<MemoryClipboard*>(&Clipboard::current());
      // Reached when the current clipboard is of another class; failing here leaves its contents
      // untouched.
      if (!memory) return fail(c, "the clipboard commands need the clipboard in memory of a headless run");
      if (c.kind == Kind::Clipboard) {
        memory->setText(c.text);
      } else if (memory->text().compare(0, c.text.size(), c.text) != 0) {
        const std::string& held = memory->text();
        // The message quotes at most the first 40 bytes and adds dots when the text is longer.
        return fail(c, "expect-clipboard " + c.text + ": the clipboard holds " +
                           (held.empty() ? std::string("nothing") : "\"" + held.substr(0, 40) + (held.size() > 40 ? "...\"" : "\"")));
      }
      return Outcome::Continue;
    }
    case Kind::Quit:
      return Outcome::End;
  }
  return Outcome::Continue;
}

}  // namespace engine
