// The engine's log: printf-style lines to every attached sink (so tests can read what the game
// wrote), to the session's log file, each line there after its local time to the millisecond
// ("2026-01-05 09:00:00.125 "), and to stderr as the stderr level says. An error line is the kind
// a user must see (a missing display, a missing resources folder): with the level Errors, only
// those reach stderr; every line reaches the sinks and the file. A debug line (what a developer
// follows, that no player or tester needs) reaches the sinks, and the file and stderr only when
// debug lines are asked for.
//
//   engine::log("catalogue: %d apps", n);                 // a line of what happened
//   engine::logError("no resources in %s", folder);       // a line the user must see
//   engine::logDebug("touch at %f, %f", x, y);            // a developer's line
//   engine::Log::setFile(stateDir + "game.log", 3);        // this session's file, the two before kept
//   engine::Log::startFile();                              // the session runs: the older files move down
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
  static void writeDebug(const std::string& line);
  // Attaches a sink; returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // Which lines are copied to stderr (every line by default).
  static void setStderr(Stderr level);
  static Stderr stderrLevel();
  // Every line (true) or none (false).
  static void setStderrEnabled(bool enabled);
  // Whether debug lines go to the file and stderr too (off by default).
  static void setDebug(bool enabled);
  // Where the stderr copies go: another descriptor while stderr itself is held (LibraryOutput);
  // a negative one puts stderr back.
  static void setStderrTarget(int fd);

  // Names the session's log file, `path`, a new file each session: the files of earlier sessions
  // are kept beside it as path.1, path.2, ... up to `keepSessions` files in all. Nothing is
  // opened or moved yet: the lines wait in memory until the session runs (startFile) or the
  // process gives up first (closeFile).
  static void setFile(const std::string& path, int keepSessions);
  // The session runs: the oldest file is dropped, each older one moves one place down, the last
  // one becomes path.1, and a new file starts with the lines that waited. False, with an error
  // line, when the file cannot be opened (the lines go on waiting, and closeFile drops them).
  static bool startFile();
  // setFile and startFile at once.
  static bool openFile(const std::string& path, int keepSessions);
  // Ends the file. A session that never started (a start that failed: no display, another copy
  // running) adds its waiting lines to the end of the last session's file and moves nothing, so
  // that failed starts never push the logs of real sessions out.
  static void closeFile();
  // A session's file stops growing at this size, with a line saying so.
  static constexpr long kMaxFileBytes = 1 << 20;
};

// Formats like printf and writes the line to the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line the user must see.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a developer's line (Log::setDebug).
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
