// Parser of the shared command-line options.
#include "engine/platform/PlatformOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// The whole text must be one finite number of zero or more: "2.5" and "1e3" (1000) pass. The end
// check refuses "3s", and isfinite refuses "inf" and "nan", which strtod itself accepts.
std::optional<double> parseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

// The digit test comes first because strtoull takes a minus sign and wraps, so "-1" would become
// 2^64 - 1. A number past 64 bits sets errno and is refused.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return static_cast<std::uint64_t>(v);
}

// Unlike the seed, a sign is allowed, so "-60" is the minute before the epoch. Trailing text and
// values outside the 64-bit range give nothing.
std::optional<std::int64_t> parseEpoch(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

}  // namespace

// Splits at the first 'x', so "390x844x2" leaves "844x2" as the height, which fails the digit
// test. The outputs count only when this returns true: "390x0" has already written both sides by
// the time it fails.
bool PlatformOptions::parseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string w = text.substr(0, x), h = text.substr(x + 1);
  const auto side = [](const std::string& t, int& out) {
    // At most five digits reach std::stoi, which would throw on a number too big for an int;
    // "99999" converts and then fails the range test.
    if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(t);
    return out >= 1 && out <= MAX_FRAME_SIDE;
  };
  return side(w, width) && side(h, height);
}

const char* PlatformOptions::usage() {
  return "options:\n"
         "  --headless         no window; frames of exactly 1/60 s on a manual clock\n"
         "  --seconds S        run S simulated seconds, then end\n"
         "  --screenshot FILE  write the last frame as a PNG before ending\n"
         "  --data-dir DIR     the writable folder (instead of the application's own)\n"
         "  --now EPOCH        start of the manual clock (default: the real time)\n"
         "  --play FILE        a script of input commands (fixed 1/60 s frames; in a window, then live)\n"
         "  --seed N           seed every random draw: the same script gives the same run\n"
         "  --size WxH         headless: the screen in pixels (default: the design size)\n"
         "  --sound-log FILE   write every sound call, one line each (headless; else the log)\n"
         "  --frame-stats FILE write draw calls and texture switches, one line a second (draws every frame)\n"
         "  --verbose          copy every log line to stderr (by default only errors)\n"
         "  --version          print the version and end\n"
         "  --help             print this and end\n";
}

PlatformOptions::Result PlatformOptions::parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parse(args);
}

// One pass that stops at the first bad argument, so "--help" followed by an unknown option is
// still an error. A repeated option keeps its last value.
PlatformOptions::Result PlatformOptions::parse(const std::vector<std::string>& args) {
  PlatformOptions o;
  auto fail = [](std::string message) { return Result{std::nullopt, std::move(message)}; };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--play=a=b" names the file "a=b". Single-dash forms stay
    // whole: "-v=1" is an unknown option.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }

    // A new option with a value must be listed here and given its own branch below, since the last
    // branch there stores whatever is left as the play file.
    const bool takesValue = name == "--seconds" || name == "--screenshot" || name == "--data-dir" ||
                            name == "--now" || name == "--play" || name == "--seed" || name == "--size" || name == "--sound-log" ||
                            name == "--frame-stats";
    if (!takesValue) {
      if (inlineValue) return fail("option " + name + " takes no value");
      if (name == "--headless") {
        o.headless = true;
      } else if (name == "--help" || name == "-h") {
        o.help = true;
      } else if (name == "--version") {
        o.version = true;
      } else if (name == "--verbose" || name == "-v") {
        o.verbose = true;
      } else {
        return fail("unknown option: " + args[i]);
      }
      continue;
    }

    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, which lets "--now -60" work; it also
      // means "--play --headless" names a file "--headless". Advancing i keeps the value from
      // being read as an option.
      value = args[++i];
    } else {
      return fail("option " + name + " needs a value");
    }

    if (name == "--seconds") {
      o.seconds = parseSeconds(value);
      if (!o.seconds) return fail("--seconds: not a number of seconds: '" + value + "'");
    } else if (name == "--now") {
      o.now = parseEpoch(value);
      if (!o.now) return fail("--now: not an epoch second: '" + value + "'");
    } else if (name == "--seed") {
      o.seed = parseSeed(value);
      if (!o.seed) return fail("--seed: not a whole number from 0 to 2^64 - 1: '" + value + "'");
    } else if (name == "--size") {
      if (!parseSize(value, o.width, o.height))
        return fail("--size: not a size in pixels like 390x844 (each side 1 to " + std::to_string(MAX_FRAME_SIDE) +
                    "): '" + value + "'");
    } else {
      // An empty string in these fields means the option was not given, so an explicit empty value
      // such as "--data-dir=" is refused here.
      if (value.empty()) return fail("option " + name + " needs a value");
      if (name == "--screenshot") o.screenshot = value;
      else if (name == "--data-dir") o.dataDir = value;
      else if (name == "--sound-log") o.soundLog = value;
      else if (name == "--frame-stats") o.frameStats = value;
      else o.playFile = value;
    }
  }
  // Only single options have been checked; runApplication tests combinations, such as --sound-log
  // without --headless.
  return Result{o, {}};
}

}  // namespace engine
