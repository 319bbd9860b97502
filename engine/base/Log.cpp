// The engine's log, its sinks and its file.
#include "engine/base/Log.h"

#include "engine/base/RegularFile.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include <unistd.h>

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  Log::Stderr toStderr = Log::Stderr::Everything;
  bool debug = false;
  int stderrFd = STDERR_FILENO;  // another while libraries' own output is held (LibraryOutput)
  std::FILE* file = nullptr;
  long fileBytes = 0;
  // The session's file, named and not yet started.
  std::string path;
  int keepSessions = 1;
  // The lines, with their times, before the session's file started (where the folders were
  // decided, say), which go into it first; a process that never starts one keeps only the first few.
  std::vector<std::string> early;
  bool fileOpened = false;
};

constexpr std::size_t kEarlyLines = 200;

LogState& state() {
  static LogState* s = new LogState;  // never destroyed: logging may happen during exit
  return *s;
}

enum class Level { Debug, Info, Error };

// The local time now, to the millisecond, and a space: "2026-01-05 09:00:00.125 ".
std::string timeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + n, sizeof text - n, ".%03d ", static_cast<int>(millis));
  return text;
}

// Caller holds the lock. Writes one stamped line to the open file, up to its limit.
void writeToFile(LogState& s, const std::string& stamped) {
  if (!s.file || s.fileBytes >= Log::kMaxFileBytes) return;
  s.fileBytes += static_cast<long>(stamped.size()) + 1;
  std::fprintf(s.file, "%s\n", stamped.c_str());
  if (s.fileBytes >= Log::kMaxFileBytes) std::fputs("(the log of this session ends here: it is full)\n", s.file);
  std::fflush(s.file);
}

// Caller holds the lock. Puts the waiting lines into the open file, once.
void flushEarly(LogState& s) {
  for (const auto& stamped : s.early) writeToFile(s, stamped);
  s.early.clear();
  s.early.shrink_to_fit();
  s.fileOpened = true;
}

void emit(const std::string& line, Level level) {
  auto& s = state();
  std::vector<Log::Sink> sinks;
  bool toStderr;
  int stderrFd;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const bool kept = level != Level::Debug || s.debug;
    toStderr = kept && (s.toStderr == Log::Stderr::Everything ||
                        (level == Level::Error && s.toStderr == Log::Stderr::Errors));
    stderrFd = s.stderrFd;
    for (auto& entry : s.sinks) sinks.push_back(entry.second);
    if (kept) {
      const std::string stamped = timeStamp() + line;
      if (!s.fileOpened && s.early.size() < kEarlyLines) s.early.push_back(stamped);
      writeToFile(s, stamped);
    }
  }
  if (toStderr) {
    if (stderrFd == STDERR_FILENO) {
      std::fprintf(stderr, "%s\n", line.c_str());
    } else {
      std::fflush(stderr);
      ::dprintf(stderrFd, "%s\n", line.c_str());
    }
  }
  for (auto& sink : sinks) sink(line);
}

std::string format(const char* format, va_list args) {
  va_list copy;
  // The first pass only measures the text and uses up its argument list, so it works on a copy and
  // leaves args for the second pass. A failed or empty format gives an empty line.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  return line;
}

}  // namespace

void Log::write(const std::string& line) { emit(line, Level::Info); }
void Log::writeError(const std::string& line) { emit(line, Level::Error); }
void Log::writeDebug(const std::string& line) { emit(line, Level::Debug); }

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

void Log::setDebug(bool enabled) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.debug = enabled;
}

void Log::setStderrTarget(int fd) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.stderrFd = fd < 0 ? STDERR_FILENO : fd;
}

void Log::setFile(const std::string& path, int keepSessions) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.path = path;
  s.keepSessions = keepSessions;
}

bool Log::startFile() {
  namespace fs = std::filesystem;
  std::string path;
  int keepSessions = 1;
  {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    path = s.path;
    keepSessions = s.keepSessions;
  }
  if (path.empty()) return false;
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
  // Appending: a second start that gives up adds its lines at the end, never under this one's.
  std::FILE* file = RegularFile::openStream(path, "a");
  if (!file) {
    // Said on the terminal: with the file gone, a quiet log would leave no trace of anything.
    logError("cannot write the log file %s", path.c_str());
    return false;
  }
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = file;
  s.fileBytes = 0;
  s.path.clear();
  if (!s.fileOpened) flushEarly(s);
  return true;
}

bool Log::openFile(const std::string& path, int keepSessions) {
  setFile(path, keepSessions);
  return startFile();
}

void Log::closeFile() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.file && !s.path.empty() && !s.fileOpened) {
    // A start that failed: its lines go to the end of the last session's file, which stays where
    // it is, within the same limit.
    std::error_code ec;
    const std::filesystem::path where(s.path);
    if (where.has_parent_path()) std::filesystem::create_directories(where.parent_path(), ec);
    const auto size = std::filesystem::file_size(where, ec);
    if (std::FILE* file = RegularFile::openStream(s.path, "a")) {
      s.file = file;
      s.fileBytes = ec ? 0 : static_cast<long>(size);
      flushEarly(s);
    }
  }
  s.path.clear();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  // Lines wait again for the next file (a test's next session).
  s.fileOpened = false;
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

void logDebug(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string line = format(fmt, args);
  va_end(args);
  Log::writeDebug(line);
}

}  // namespace engine
