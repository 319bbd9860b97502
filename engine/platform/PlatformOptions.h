// The command-line options every executable on the engine understands, and their parser.
//   --headless  --seconds S  --screenshot FILE  --data-dir DIR  --now EPOCH  --play FILE
//   --seed N  --size WxH  --sound-log FILE  --frame-stats FILE  --verbose  --version  --help
// Each option with a value takes it as the next argument or after "=" ("--seconds=3").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PlatformOptions {
  bool headless = false;
  std::optional<double> seconds;    // simulated seconds to run, then end
  std::string screenshot;           // PNG of the last frame, written before ending
  std::string dataDir;              // the writable folder
  std::optional<std::int64_t> now;  // start of the manual clock, epoch seconds
  std::string playFile;             // a script of input commands
  std::optional<std::uint64_t> seed;  // the one random generator's seed; the same run each time
  int width = 0, height = 0;        // --size: a headless run's frame in pixels (0: the design size)
  std::string soundLog;             // headless: every sound call, one line each, to this file
  std::string frameStats;           // drawing counters, one line a second, to this file
  bool verbose = false;             // every log line to stderr too, not only the errors
  bool version = false;             // --version: print the version and do nothing else
  bool help = false;                // --help: print the usage and do nothing else

  struct Result;
  // Parses the arguments after the program name. A bad option gives an error message.
  static Result parse(const std::vector<std::string>& args);
  static Result parse(int argc, char** argv);
  static const char* usage();
  // "390x844" as a frame size in pixels, each side from 1 to MAX_FRAME_SIDE; false when it is not one.
  static bool parseSize(const std::string& text, int& width, int& height);
  static constexpr int MAX_FRAME_SIDE = 4096;
};

struct PlatformOptions::Result {
  std::optional<PlatformOptions> options;  // empty when the arguments are bad
  std::string error;
};

}  // namespace engine
