// A script of input for headless runs: one command a line, parsed whole before the run starts so
// that a mistake is reported with its line number before anything happens.
//   wait S                  S simulated seconds of frames
//   tap X Y                 touch down and up at design point X, Y (two frames)
//   tap-node PATH           the same at the centre of the first shown node the path names
//                           (engine/scripting/NodePath.h: tags, names, *, **, frame=, text=)
//   drag X1 Y1 X2 Y2 S      touch down, moves over S seconds (one a frame), touch up
//   key NAME                a key pressed and released: back, enter, space or a digit 0 to 9
//   wheel X Y N             N notches of the mouse wheel at X, Y, positive away from the user
//                           (one frame; a page takes ScrollView::WHEEL_SECONDS to get there)
//   background, foreground  the application's lifecycle hooks, as a phone sends them
//   clock +S                the wall clock jumps S seconds (may be negative) without frames
//   resize W H              the screen becomes W x H pixels (a phone turned, a window resized)
//   insets T R B L          the screen's safe-area insets in pixels: top, right, bottom, left
//   screenshot FILE         the last frame as a PNG
//   nodes FILE              the running scene's node tree as JSON (see NodeTree)
//   expect PATH             the run fails here unless the path names a shown node
//   expect-not PATH         the run fails here if the path names a shown node
//   clipboard [TEXT]        the clipboard in memory holds TEXT (the rest of the line; none: empty)
//   expect-clipboard PREFIX the run fails here unless the clipboard in memory holds a text that
//                           starts with PREFIX
//   repeat N COMMAND        the command N times (1 to 100000), e.g. "repeat 30 tap-node **/Door"
//   quit                    end the run
// "#" at the start of a line or after a space starts a comment; blank lines are skipped. Touches
// and keys sent while the application is in the background are lost, as on a phone.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
 public:
  enum class Kind {
    Wait, Tap, TapNode, Drag, Key, Wheel, Background, Foreground, Clock, Screenshot, Nodes, Expect, ExpectNot,
    Clipboard, ExpectClipboard, Resize, Insets, Quit
  };

  static constexpr long kMaxRepeat = 100000;

  struct Command {
    Kind kind = Kind::Wait;
    int line = 0;        // 1-based line of the script
    double seconds = 0;  // wait, drag, clock
    Vec2 from;           // tap, drag start, wheel; resize: width, height; insets: top, right
    Vec2 to;             // drag end; insets: bottom, left
    std::string text;    // tap-node, expect and expect-not path; screenshot and nodes file; clipboard text
    double notches = 0;  // wheel
    KeyCode key = KeyCode::NONE;  // key
    long repeat = 1;     // how many times in a row it runs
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

 private:
  // One command from its name and the rest of the line; nothing and the reason when it is bad.
  static std::optional<Command> parseCommand(const std::string& name, std::string_view rest, std::string& error);

  std::vector<Command> commands_;
};

}  // namespace engine
