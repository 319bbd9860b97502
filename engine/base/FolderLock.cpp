// The folder lock: flock on a regular file of the folder, which also names the holder's process id.
#include "engine/base/FolderLock.h"

#include "engine/base/RegularFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

namespace {

// Whether a failure to make a file in `folder` means that nothing can be written there at all.
bool cannotWriteIn(const std::string& folder, int why) {
  if (why == EROFS || why == ENOTDIR || why == ENOENT) return true;
  return (why == EACCES || why == EPERM) && ::access(folder.c_str(), W_OK) != 0;
}

// The lock file opened only to be locked, for a file that is there but not ours to write
// (another user's, a read-only file): a lock needs no writing.
int openExistingForLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::acquire(const std::string& folder, const std::string& name,
                                                std::string* error, Problem* problem) {
  namespace fs = std::filesystem;
  if (problem) *problem = Problem::None;
  auto fail = [error, problem](Problem kind, std::string why) {
    if (error) *error = std::move(why);
    if (problem) *problem = kind;
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path = (fs::path(folder) / name).string();
  std::string why;
  int fd = RegularFile::open(path, O_RDWR, &why);
  if (fd < 0) {
    const int openError = errno;
    if (openError == EACCES || openError == EPERM) fd = openExistingForLock(path);
    if (fd < 0) {
      const Problem kind = cannotWriteIn(folder, openError) ? Problem::NotWritable : Problem::Failed;
      return fail(kind, "the lock file " + why);
    }
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    if (lockError != EWOULDBLOCK)
      return fail(Problem::Failed, "the lock file " + path + " cannot be locked (" + std::strerror(lockError) + ")");
    std::string who = "another process";
    if (n > 0) {
      std::string pid(holder, static_cast<std::size_t>(n));
      pid.erase(pid.find_last_not_of(" \n") + 1);
      if (!pid.empty()) who += " (" + pid + ")";
    }
    return fail(Problem::InUse, folder + " is in use by " + who);
  }
  // The holder's process id, for whoever finds the folder taken.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // Only the note is lost (a lock file opened read-only); the lock itself holds.
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd, path));
}

FolderLock::~FolderLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace engine
