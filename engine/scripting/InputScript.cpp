// Parser of headless input scripts.
#include "engine/scripting/InputScript.h"

#include "engine/scripting/NodePath.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Also strips "\r", so a line cut at "\n" from a CRLF file leaves no stray character in its last
// argument. The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Accepts a word only when strtod consumes the whole of it, so "12px" yields nothing. strtod
// itself reads "inf" and "nan", hence the isfinite test, and errno has to be cleared first because
// strtod sets it on a range error but does not reset it.
std::optional<double> number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The line without its comment: "#" at the start or after a space or tab.
std::string_view withoutComment(std::string_view line) {
  // A "#" inside a word stays: "a#b" is kept whole, and so is "\#", whose "#" follows a backslash.
  // A path can therefore hold " \#1", since NodePath::split later drops the backslash.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

}  // namespace

std::optional<InputScript::Command> InputScript::parseCommand(const std::string& name, std::string_view rest,
                                                            std::string& error) {
  const auto args = words(rest);
  Command c;
  // Numbers for commands that take exactly `count` of them.
  std::vector<double> n;
  // Appends to n as it goes, so after a failure n may be partly filled. The callers test numbers()
  // first in an || chain, which keeps them from indexing n unless it holds exactly `count` values.
  auto numbers = [&](std::size_t count) -> bool {
    if (args.size() != count) return false;
    for (const auto& a : args) {
      const auto v = number(a);
      if (!v) return false;
      n.push_back(*v);
    }
    return true;
  };
  auto bad = [&](const std::string& form) -> std::optional<Command> {
    error = "bad arguments to " + name + " (expected: " + form + ")";
    return std::nullopt;
  };
  // The path is split here only to report a malformed one before the run starts. The command keeps
  // the raw text, escapes included, because NodePath splits it again when the command runs.
  auto path = [&](Kind kind) -> std::optional<Command> {
    std::string why;
    if (rest.empty() || !NodePath::split(rest, &why))
      return bad(name + " TAG/NAME/...; " + (rest.empty() ? std::string("no path") : why));
    c.kind = kind;
    c.text = std::string(rest);
    return c;
  };

  if (name == "wait") {
    if (!numbers(1) || n[0] < 0) return bad("wait SECONDS");
    c.kind = Kind::Wait;
    c.seconds = n[0];
  } else if (name == "tap") {
    if (!numbers(2)) return bad("tap X Y");
    c.kind = Kind::Tap;
    c.from = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
  } else if (name == "tap-node") {
    return path(Kind::TapNode);
  } else if (name == "expect") {
    return path(Kind::Expect);
  } else if (name == "expect-not") {
    return path(Kind::ExpectNot);
  } else if (name == "drag") {
    // The speed of a drag follows from its duration, so a negative one is refused; zero is allowed
    // and still gives one move when run.
    if (!numbers(5) || n[4] < 0) return bad("drag X1 Y1 X2 Y2 SECONDS");
    c.kind = Kind::Drag;
    c.from = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
    c.to = Vec2(static_cast<float>(n[2]), static_cast<float>(n[3]));
    c.seconds = n[4];
  } else if (name == "wheel") {
    if (!numbers(3)) return bad("wheel X Y NOTCHES");
    c.kind = Kind::Wheel;
    c.from = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
    c.notches = n[2];
  } else if (name == "key") {
    const auto key = args.size() == 1 ? keyCodeNamed(args[0]) : std::nullopt;
    if (!key) return bad("key back|enter|space|0-9");
    c.kind = Kind::Key;
    c.key = *key;
  } else if (name == "background" || name == "foreground" || name == "quit") {
    if (!args.empty()) {
      error = name + " takes no arguments";
      return std::nullopt;
    }
    c.kind = name == "background" ? Kind::Background : name == "foreground" ? Kind::Foreground : Kind::Quit;
  } else if (name == "clock") {
    if (!numbers(1)) return bad("clock +SECONDS");
    c.kind = Kind::Clock;
    c.seconds = n[0];
  } else if (name == "resize") {
    // Whole numbers up to 4096 are exact in a float, so the size survives being stored in a Vec2
    // and the runner's later cast to int.
    if (!numbers(2) || n[0] < 1 || n[1] < 1 || n[0] > 4096 || n[1] > 4096 || n[0] != std::floor(n[0]) ||
        n[1] != std::floor(n[1]))
      return bad("resize WIDTH HEIGHT, whole pixels from 1 to 4096");
    c.kind = Kind::Resize;
    c.from = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
  } else if (name == "insets") {
    if (!numbers(4) || n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0) return bad("insets TOP RIGHT BOTTOM LEFT, pixels");
    c.kind = Kind::Insets;
    c.from = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
    c.to = Vec2(static_cast<float>(n[2]), static_cast<float>(n[3]));
  } else if (name == "screenshot" || name == "nodes") {
    if (rest.empty()) return bad(name + " FILE");
    c.kind = name == "screenshot" ? Kind::Screenshot : Kind::Nodes;
    c.text = std::string(rest);
  } else if (name == "clipboard") {
    // An empty rest is accepted here, unlike for the commands around it: it sets the clipboard to
    // an empty text.
    c.kind = Kind::Clipboard;
    c.text = std::string(rest);
  } else if (name == "expect-clipboard") {
    // An empty prefix would match whatever the clipboard holds, so the check could not fail.
    if (rest.empty()) return bad("expect-clipboard PREFIX");
    c.kind = Kind::ExpectClipboard;
    c.text = std::string(rest);
  } else if (name == "repeat") {
    const auto space = rest.find_first_of(" \t");
    const std::string count(rest.substr(0, space));
    const auto times = number(count);
    // The test for a missing space must come before the substr below, which would throw for npos.
    if (!times || *times != std::floor(*times) || *times < 1 || *times > kMaxRepeat || space == std::string_view::npos)
      return bad("repeat N COMMAND, N from 1 to " + std::to_string(kMaxRepeat));
    const std::string_view inner = trim(rest.substr(space));
    const auto innerSpace = inner.find_first_of(" \t");
    auto repeated = parseCommand(std::string(inner.substr(0, innerSpace)),
                                 innerSpace == std::string_view::npos ? std::string_view{} : trim(inner.substr(innerSpace)),
                                 error);
    // The inner call has already filled `error`, so the message names the inner command, not the
    // repeat.
    if (!repeated) return std::nullopt;
    if (repeated->kind == Kind::Quit) return bad("repeat N COMMAND, a command other than quit");
    // A repeat of a repeat multiplies, within the same bound.
    const double total = *times * static_cast<double>(repeated->repeat);
    // "repeat 100 repeat 50 key back" comes to 5000, while "repeat 400 repeat 300 key back" would
    // be 120000 and is refused. Both factors are at most kMaxRepeat, so the product is exact in a
    // double, and the cast to long comes only after the bound is checked.
    if (total > kMaxRepeat) return bad("repeat N COMMAND, at most " + std::to_string(kMaxRepeat) + " in all");
    repeated->repeat = static_cast<long>(total);
    return repeated;
  } else {
    error = "unknown command: " + name;
    return std::nullopt;
  }
  return c;
}

std::optional<InputScript> InputScript::parse(std::string_view text, Error* error) {
  InputScript script;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    auto eol = text.find('\n', pos);
    // The last line may lack a newline; eol then equals the text's size, which is also what ends
    // the loop below.
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = trim(withoutComment(text.substr(pos, eol - pos)));
    pos = eol + 1;
    ++lineNo;
    if (!line.empty()) {
      const auto space = line.find_first_of(" \t");
      const std::string name(line.substr(0, space));
      const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
      std::string message;
      auto command = parseCommand(name, rest, message);
      if (!command) {
        if (error) *error = Error{lineNo, std::move(message)};
        return std::nullopt;
      }
      // Set here and not in parseCommand, which knows no line numbers; a repeated command gets the
      // line of its "repeat".
      command->line = lineNo;
      script.commands_.push_back(std::move(*command));
    }
    if (eol == text.size()) break;
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, Error* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = Error{0, "cannot read input script " + path};
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // The temporary string lives until parse returns, and the commands hold their own copies of the
  // text, so nothing in the script points into it.
  return parse(ss.str(), error);
}

}  // namespace engine
