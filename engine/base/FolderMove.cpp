// Moving files and folders across folders and file systems, losing nothing.
#include "engine/base/FolderMove.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Flushes a file or folder to disk.
void sync(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool sameBytes(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::FILE* fa = std::fopen(a.c_str(), "rb");
  std::FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa && fb;
  char ba[8192], bb[8192];
  while (same) {
    const std::size_t na = std::fread(ba, 1, sizeof ba, fa), nb = std::fread(bb, 1, sizeof bb, fb);
    same = na == nb && std::memcmp(ba, bb, na) == 0;
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

// A copy of the file or link `from` at `to`, complete before its name appears there.
bool copyInto(const std::string& from, const std::string& to, const fs::file_status& status) {
  const std::string temporary = to + ".moving";
  std::error_code ec;
  fs::remove(temporary, ec);  // what an interrupted copy left
  if (fs::is_symlink(status)) {
    fs::copy_symlink(from, temporary, ec);
  } else {
    fs::copy_file(from, temporary, ec);
    if (!ec) sync(temporary, false);
  }
  if (!ec) fs::rename(temporary, to, ec);
  if (ec) {
    log("files: cannot copy %s to %s: %s", from.c_str(), to.c_str(), ec.message().c_str());
    fs::remove(temporary, ec);
    return false;
  }
  sync(fs::path(to).parent_path().string(), true);
  return true;
}

}  // namespace

bool moveEntry(const std::string& from, const std::string& to) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(from, ec);
  if (ec || !fs::exists(status)) return true;
  const fs::file_status there = fs::symlink_status(to, ec);
  const bool taken = !ec && fs::exists(there);
  const bool folder = fs::is_directory(status);

  if (!taken) {
    fs::create_directories(fs::path(to).parent_path(), ec);
    if (::rename(from.c_str(), to.c_str()) == 0) {
      sync(fs::path(to).parent_path().string(), true);
      log("files: moved %s to %s", from.c_str(), to.c_str());
      return true;
    }
    if (errno != EXDEV) {
      log("files: cannot move %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
      return false;
    }
    if (!folder) {
      if (!copyInto(from, to, status)) return false;
      fs::remove(from, ec);
      log("files: moved %s to %s", from.c_str(), to.c_str());
      return !ec;
    }
    fs::create_directory(to, ec);
    if (ec) {
      log("files: cannot make %s: %s", to.c_str(), ec.message().c_str());
      return false;
    }
  } else if (folder != fs::is_directory(there)) {
    log("files: %s stays where it is: %s is in its way", from.c_str(), to.c_str());
    return false;
  } else if (!folder) {
    // An earlier move that stopped after its copy, or a file made here since: the same bytes go,
    // different ones stay.
    if (!fs::is_symlink(status) && !fs::is_symlink(there) && sameBytes(from, to)) {
      fs::remove(from, ec);
      return !ec;
    }
    log("files: %s stays where it is: %s already exists", from.c_str(), to.c_str());
    return false;
  }

  // A folder, into a folder of the same name: entry by entry, then the emptied old folder.
  bool all = true;
  for (const auto& entry : fs::directory_iterator(from, ec))
    all = moveEntry(entry.path().string(), (fs::path(to) / entry.path().filename()).string()) && all;
  if (ec) return false;
  if (all && fs::remove(from, ec)) log("files: moved %s to %s", from.c_str(), to.c_str());
  return all && !ec;
}

}  // namespace engine
