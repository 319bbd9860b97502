// Regular files only, never through a link: what stands in their place is moved aside first.
#include "engine/base/RegularFile.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

// How many times a file is moved aside and opened again before giving up: something that keeps
// putting a link back is not raced for ever.
constexpr int kAttempts = 3;

std::string describe(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Held while a process checks and moves aside what stands in a folder, so that two processes
// making way for the same file never both move something, the second one a regular file the first
// has just made. An advisory lock on the folder itself, given up at the end of the scope; where
// the folder cannot be locked the move goes ahead unguarded.
class FolderGuard {
 public:
  explicit FolderGuard(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    // Only moves hold it, each for a moment: a short wait is enough.
    for (int tries = 0; tries < 200; ++tries) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~FolderGuard() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  }
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;

 private:
  int fd_;
};

// A name beside `path` that nothing has: "<path>.moved-<epoch>", then "-2", "-3"...
std::string asideName(const std::string& path) {
  const std::string stem = path + ".moved-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string name = stem;
  struct stat st;
  for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = stem + "-" + std::to_string(n);
  return name;
}

}  // namespace

bool RegularFile::isRegular(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RegularFile::makeWay(const std::string& path, std::string* error) {
  struct stat st;
  // Nothing there, or nothing that can be looked at: nothing to move (opening it says why).
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  FolderGuard guard(folderOf(path));
  // Looked at again under the guard: another process may have made way already.
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  const std::string what = describe(st.st_mode);
  const std::string aside = asideName(path);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    const int why = errno;
    errno = why;
    return fail(error, path + " is " + what + " and cannot be moved aside (" + std::strerror(why) + ")");
  }
  log("files: %s was %s, not a regular file; it is moved aside as %s and a regular file is made in its place",
      path.c_str(), what.c_str(), aside.c_str());
  return true;
}

int RegularFile::open(const std::string& path, int flags, std::string* error, mode_t mode) {
  // O_NONBLOCK: were a FIFO to slip in between the look and the open, the open would not wait.
  const int openFlags = flags | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (!makeWay(path, error)) return -1;
    const int fd = ::open(path.c_str(), openFlags, mode);
    if (fd < 0) {
      const int why = errno;
      // Something else came into its place meanwhile: moved aside on the next round.
      if (why == ELOOP || why == EISDIR || why == ENXIO) continue;
      if (error) *error = path + " cannot be opened (" + std::strerror(why) + ")";
      errno = why;
      return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    ::close(fd);
  }
  if (error) *error = path + " keeps being replaced by something that is not a regular file";
  errno = ELOOP;
  return -1;
}

std::FILE* RegularFile::openStream(const std::string& path, const char* mode, std::string* error) {
  const bool append = mode && mode[0] == 'a';
  const int fd = open(path, O_WRONLY | (append ? O_APPEND : O_TRUNC), error);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, append ? "a" : "w");
  if (!file) {
    const int why = errno;
    ::close(fd);
    if (error) *error = path + " cannot be opened (" + std::strerror(why) + ")";
    errno = why;
  }
  return file;
}

}  // namespace engine
