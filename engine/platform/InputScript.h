// A script of input for headless runs: one command a line, parsed whole before the run starts so
// that a mistake is reported with its line number before anything happens.
//   wait S                  S simulated seconds of frames
//   tap X Y                 touch down and up at design point X, Y (two frames)
//   tap-node PATH           the same at the centre of a node: tags or names joined by "/"
//   drag X1 Y1 X2 Y2 S      touch down, moves over S seconds (one a frame), touch up
//   key back                the back key
//   background, foreground  the application's lifecycle hooks, as a phone sends them
//   clock +S                the wall clock jumps S seconds (may be negative) without frames
//   screenshot FILE         the last frame as a PNG
//   quit                    end the run
// "#" starts a comment; blank lines are skipped.
#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
 public:
  enum class Kind { Wait, Tap, TapNode, Drag, KeyBack, Background, Foreground, Clock, Screenshot, Quit };

  struct Command {
    Kind kind = Kind::Wait;
    int line = 0;        // 1-based line of the script
    double seconds = 0;  // wait, drag, clock
    Vec2 from;           // tap, drag start
    Vec2 to;             // drag end
    std::string text;    // tap-node path, screenshot file
  };

  struct Error {
    int line = 0;
    std::string message;
  };

  // Parses a whole script; on the first bad line, nothing but that error.
  static std::optional<InputScript> parse(std::string_view text, Error* error = nullptr);
  // Reads and parses a file; an unreadable file is an error on line 0.
  static std::optional<InputScript> load(const std::string& path, Error* error = nullptr);

  const std::vector<Command>& commands() const { return commands_; }

  // Splits a node path ("106/107/TapBtn") into its parts; nothing when a part is empty.
  static std::optional<std::vector<std::string>> splitPath(std::string_view path);

 private:
  std::vector<Command> commands_;
};

}  // namespace engine
