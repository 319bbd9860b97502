// Parser of headless input scripts.
#include "engine/platform/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Returns a view into the caller's text, which must outlive it. Dropping "\r" lets scripts with
// Windows line ends parse.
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

// Accepts only text that is a number from start to end: "12px" fails because parsing stops early,
// "1e999" because it overflows, and "inf" and "nan" because they are not finite. errno is cleared
// first, as strtod sets it on failure but never resets it.
std::optional<double> number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// Blanks around a part are dropped and those inside it kept. "a / b" gives "a" and "b", while
// "/a", "a/" and "a//b" each hold an empty part and give nothing.
std::optional<std::vector<std::string>> InputScript::splitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto slash = path.find('/', start);
    const auto part = trim(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (part.empty()) return std::nullopt;
    parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

std::optional<InputScript> InputScript::parse(std::string_view text, Error* error) {
  InputScript script;
  int lineNo = 0;
  auto fail = [&](std::string message) -> std::optional<InputScript> {
    // The caller may pass no error to fill in. The commands read so far are dropped with the local
    // script.
    if (error) *error = Error{lineNo, std::move(message)};
    return std::nullopt;
  };

  std::size_t pos = 0;
  // The "<=" lets a last, empty line through, so empty text gives an empty script. The checks of
  // eol against the text's size are what end the loop.
  while (pos <= text.size()) {
    auto eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;

    // Cuts at the first "#" wherever it stands, so a node path or file name cannot contain one.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) {
      if (eol == text.size()) break;
      continue;
    }

    const auto space = line.find_first_of(" \t");
    const std::string name(line.substr(0, space));
    // Kept whole beside the split words, so that node paths and file names may have spaces inside:
    // "screenshot my shot.png" names one file.
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
    const auto args = words(rest);

    Command c;
    c.line = lineNo;
    // Numbers for commands that take exactly `count` of them.
    std::vector<double> n;
    auto numbers = [&](std::size_t count) -> bool {
      if (args.size() != count) return false;
      for (const auto& a : args) {
        const auto v = number(a);
        if (!v) return false;
        n.push_back(*v);
      }
      return true;
    };
    auto badArgs = [&](const char* form) { return fail("bad arguments to " + name + " (expected: " + form + ")"); };

    if (name == "wait") {
      // The count is checked first, so n[0] is read only once it is known to exist.
      if (!numbers(1) || n[0] < 0) return badArgs("wait SECONDS");
      c.kind = Kind::Wait;
      c.seconds = n[0];
    } else if (name == "tap") {
      if (!numbers(2)) return badArgs("tap X Y");
      c.kind = Kind::Tap;
      c.from = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
    } else if (name == "tap-node") {
      // The path is split here only to reject a malformed one before the run; the command keeps it
      // as text.
      if (rest.empty() || !splitPath(rest)) return badArgs("tap-node TAG/NAME/...");
      c.kind = Kind::TapNode;
      c.text = std::string(rest);
    } else if (name == "drag") {
      if (!numbers(5) || n[4] < 0) return badArgs("drag X1 Y1 X2 Y2 SECONDS");
      c.kind = Kind::Drag;
      c.from = Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
      c.to = Vec2(static_cast<float>(n[2]), static_cast<float>(n[3]));
      c.seconds = n[4];
    } else if (name == "key") {
      if (args.size() != 1 || args[0] != "back") return badArgs("key back");
      c.kind = Kind::KeyBack;
    } else if (name == "background" || name == "foreground" || name == "quit") {
      if (!args.empty()) return fail(name + " takes no arguments");
      c.kind = name == "background" ? Kind::Background : name == "foreground" ? Kind::Foreground : Kind::Quit;
    } else if (name == "clock") {
      // A negative number is allowed here, unlike for wait and drag, and sets the clock back.
      if (!numbers(1)) return badArgs("clock +SECONDS");
      c.kind = Kind::Clock;
      c.seconds = n[0];
    } else if (name == "screenshot") {
      if (rest.empty()) return badArgs("screenshot FILE");
      c.kind = Kind::Screenshot;
      c.text = std::string(rest);
    } else {
      return fail("unknown command: " + name);
    }
    script.commands_.push_back(std::move(c));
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
  return parse(ss.str(), error);
}

}  // namespace engine
