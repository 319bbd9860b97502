// The engine's log: printf-style lines to every attached sink (so tests can read what the game
// wrote), to a log file when one is open, and to stderr as the stderr level says. An error line
// is the kind a user must see (a missing display, a missing resources folder): with the level
// Errors, only those reach stderr; every line reaches the sinks and the file.
//
//   engine::log("catalogue: %d apps", n);                 // a line of what happened
//   engine::logError("no resources in %s", folder);       // a line the user must see
//   engine::Log::openFile(dataDir + "game.log", 3);        // this session and the two before it
#pragma once

#include <functional>
#include <string>

namespace engine {

class Log {
 public:
  using Sink = std::function<void(const std::string& line)>;
  enum class Stderr { Everything, Errors, Nothing };

  // Writes one line (no trailing newline needed) to the sinks, the file and, as the level says,
  // to stderr.
  static void write(const std::string& line);
  static void writeError(const std::string& line);
  // Attaches a sink; returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // Which lines are copied to stderr (every line by default).
  static void setStderr(Stderr level);
  static Stderr stderrLevel();
  // Every line (true) or none (false).
  static void setStderrEnabled(bool enabled);

  // Appends every later line to `path`, a new file each session: the files of earlier sessions
  // are kept beside it as path.1, path.2, ... up to `keepSessions` files in all, the oldest
  // dropped. The first file a process opens starts with the lines written before it. A session's file stops growing at kMaxFileBytes, with a line saying so. False (and
  // nothing changed) when the file cannot be opened.
  static bool openFile(const std::string& path, int keepSessions);
  static void closeFile();
  static constexpr long kMaxFileBytes = 1 << 20;
};

// Formats like printf and writes the line to the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line the user must see.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
