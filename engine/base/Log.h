// The engine's log: printf-style lines to stderr and to every attached sink, so tests can read
// what the game wrote.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Log {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // Writes one line (no trailing newline needed) to stderr and to every sink.
  static void write(const std::string& line);
  // Attaches a sink; returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // Turns the copy to stderr on or off (on by default).
  static void setStderrEnabled(bool enabled);
};

// Formats like printf and writes the line to the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
