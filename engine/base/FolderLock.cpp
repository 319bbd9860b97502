// The folder lock: flock on a file of the folder, which also names the holder's process id.
#include "engine/base/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

std::unique_ptr<FolderLock> FolderLock::acquire(const std::string& folder, const std::string& name,
                                                std::string* error, bool* inUse) {
  namespace fs = std::filesystem;
  if (inUse) *inUse = false;
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path = (fs::path(folder) / name).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail("the lock file " + path + " cannot be opened (" + std::strerror(errno) + ")");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    if (why != EWOULDBLOCK) return fail("the lock file " + path + " cannot be locked (" + std::strerror(why) + ")");
    if (inUse) *inUse = true;
    std::string who = "another process";
    if (n > 0) {
      std::string pid(holder, static_cast<std::size_t>(n));
      pid.erase(pid.find_last_not_of(" \n") + 1);
      if (!pid.empty()) who += " (" + pid + ")";
    }
    return fail(folder + " is in use by " + who);
  }
  // The holder's process id, for whoever finds the folder taken.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // Only the note is lost; the lock itself holds.
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd, path));
}

FolderLock::~FolderLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace engine
