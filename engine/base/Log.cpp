// The engine's log and its sinks.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool toStderr = true;
};

LogState& state() {
  static LogState* s = new LogState;  // never destroyed: logging may happen during exit
  return *s;
}

}  // namespace

void Log::write(const std::string& line) {
  auto& s = state();
  std::vector<Sink> sinks;
  bool toStderr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    toStderr = s.toStderr;
    for (auto& entry : s.sinks) sinks.push_back(entry.second);
  }
  if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
  for (auto& sink : sinks) sink(line);
}

int Log::addSink(Sink sink) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::setStderrEnabled(bool enabled) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.toStderr = enabled;
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);
  Log::write(line);
}

}  // namespace engine
