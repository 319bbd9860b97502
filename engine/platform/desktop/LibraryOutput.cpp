// Holding the libraries' stderr in a memory file and handing it to the log.
#include "engine/platform/desktop/LibraryOutput.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace engine {

namespace {
int depth = 0;  // only the outermost holder redirects
}  // namespace

// Redirects descriptor 2 itself, so raw writes are held too. A failure leaves stderr as it was,
// yet depth stays raised until the destructor lowers it.
LibraryOutput::LibraryOutput(std::string source) : source_(std::move(source)) {
  if (depth++ > 0) return;
  std::fflush(stderr);
  held_ = ::memfd_create("library-output", MFD_CLOEXEC);
  if (held_ < 0) return;
  // The copy gets the lowest free descriptor from 3 up, never a standard stream's number.
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    ::close(held_);
    saved_ = held_ = -1;
    return;
  }
  Log::setStderrTarget(saved_);
}

LibraryOutput::~LibraryOutput() {
  --depth;
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  Log::setStderrTarget(-1);
  ::close(saved_);
  std::string text;
  char buffer[4096];
  // Reads by explicit offset, because the writes through stderr moved the file position they share
  // to the end.
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(held_, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  ::close(held_);
  std::string_view rest(text);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    // Without a newline, end is npos and line takes the whole rest. "a\n\nb" logs "a" and "b".
    const std::string_view line = rest.substr(0, end);
    if (!line.empty()) log("%s: %.*s", source_.c_str(), static_cast<int>(line.size()), line.data());
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace engine
