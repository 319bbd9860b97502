// The engine's log, its sinks and its file.
#include "engine/base/Log.h"

#include "engine/base/RegularFile.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  Log::Stderr toStderr = Log::Stderr::Everything;
  std::FILE* file = nullptr;
  long fileBytes = 0;
  // The lines before the first log file opened (where the folders were decided, say), which go
  // into it first; a process that never opens one keeps only the first few.
  std::vector<std::string> early;
  bool fileOpened = false;
};

constexpr std::size_t kEarlyLines = 200;

LogState& state() {
  static LogState* s = new LogState;  // never destroyed: logging may happen during exit
  return *s;
}

void emit(const std::string& line, bool error) {
  auto& s = state();
  std::vector<Log::Sink> sinks;
  bool toStderr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    toStderr = s.toStderr == Log::Stderr::Everything || (error && s.toStderr == Log::Stderr::Errors);
    for (auto& entry : s.sinks) sinks.push_back(entry.second);
    if (!s.fileOpened && s.early.size() < kEarlyLines) s.early.push_back(line);
    if (s.file && s.fileBytes < Log::kMaxFileBytes) {
      s.fileBytes += static_cast<long>(line.size()) + 1;
      std::fprintf(s.file, "%s\n", line.c_str());
      if (s.fileBytes >= Log::kMaxFileBytes) std::fputs("(the log of this session ends here: it is full)\n", s.file);
      std::fflush(s.file);
    }
  }
  if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
  for (auto& sink : sinks) sink(line);
}

std::string format(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  return line;
}

}  // namespace

void Log::write(const std::string& line) { emit(line, false); }
void Log::writeError(const std::string& line) { emit(line, true); }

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

void Log::setStderr(Stderr level) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.toStderr = level;
}

Log::Stderr Log::stderrLevel() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.toStderr;
}

void Log::setStderrEnabled(bool enabled) { setStderr(enabled ? Stderr::Everything : Stderr::Nothing); }

bool Log::openFile(const std::string& path, int keepSessions) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  // The oldest goes, each older session moves one place down, the last one becomes path.1.
  const auto numbered = [&](int n) { return n == 0 ? path : path + "." + std::to_string(n); };
  for (int n = keepSessions - 1; n >= 1; --n) {
    if (!fs::exists(numbered(n - 1), ec)) continue;
    fs::rename(numbered(n - 1), numbered(n), ec);
  }
  if (keepSessions <= 1) fs::remove(path, ec);
  // Never through a link nor into a FIFO: whatever stands there instead is moved aside.
  std::FILE* file = RegularFile::openStream(path, "w");
  if (!file) return false;
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = file;
  s.fileBytes = 0;
  if (!s.fileOpened) {
    for (const auto& line : s.early) {
      s.fileBytes += static_cast<long>(line.size()) + 1;
      std::fprintf(file, "%s\n", line.c_str());
    }
    std::fflush(file);
    s.early.clear();
    s.early.shrink_to_fit();
    s.fileOpened = true;
  }
  return true;
}

void Log::closeFile() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string line = format(fmt, args);
  va_end(args);
  Log::write(line);
}

void logError(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string line = format(fmt, args);
  va_end(args);
  Log::writeError(line);
}

}  // namespace engine
