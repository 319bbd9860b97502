// Runs the commands of an input script on a platform's frames: the headless platform's scripted
// runs, and the same commands inside the browser page. The platform gives the frames, the
// lifecycle hooks, the clock and the pictures; the runner turns each command into touches, keys
// and frames and checks what it expects.
#pragma once

#include "engine/scripting/InputScript.h"

#include <cstdint>
#include <string>

namespace engine {

class ScriptRunner {
 public:
  class Host {
   public:
    virtual ~Host() = default;
    // One frame of 1/60 s, drawn when `draw`; false once the run must end.
    virtual bool frame(bool draw) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual bool inBackground() const = 0;
    virtual void advanceClock(double seconds) = 0;
    virtual bool writeScreenshot(const std::string& path) = 0;
    // The screen becomes `width` x `height` pixels; false and the reason when this platform
    // cannot (the browser's page decides its own size).
    virtual bool resizeFrame(int width, int height, std::string& why) = 0;
  };

  enum class Outcome { Continue, End, Failed };

  // Frames a command takes: a tap is down on one frame and up on the next; a drag is down, one
  // move a frame, then up.
  static std::int64_t framesOf(const InputScript::Command& c);
  static std::int64_t framesFor(double seconds);

  // `pictureAtEnd`: the platform draws a picture after the last command (a final screenshot), so
  // the last frame before it is drawn.
  ScriptRunner(Host& host, const InputScript& script, bool pictureAtEnd);

  // Runs every command until the end, a quit or a failed check (logged as "script line N: ...").
  Outcome run();
  // The same for a platform's run: `exitCode` becomes 1 on a failed check or when a screenshot
  // or node tree could not be written.
  Outcome run(int& exitCode);
  // Frames, drawing the last when `drawLast`; false once the run must end.
  bool frames(std::int64_t count, bool drawLast);

  // The failed check's line and reason, after Outcome::Failed.
  int failedLine() const { return failedLine_; }
  const std::string& failure() const { return failure_; }
  // A screenshot or node tree could not be written (the run went on).
  bool hadWriteError() const { return writeError_; }

 private:
  Outcome runCommand(std::size_t index);
  Outcome runOnce(const InputScript::Command& c, bool picture);
  Outcome fail(const InputScript::Command& c, const std::string& why);
  bool pictureWantedAfter(std::size_t index) const;

  Host& host_;
  const InputScript& script_;
  bool pictureAtEnd_;
  int failedLine_ = 0;
  std::string failure_;
  bool writeError_ = false;
};

}  // namespace engine
