// An advisory lock on a lock file inside a folder, held for as long as the object lives: while
// one process holds it, no other can take the same folder. The operating system drops it when
// the process ends, however it ends, so a crash never leaves a folder locked. The lock file is
// only ever a regular file of the folder: a link, a folder or anything else in its place is moved
// aside and the lock taken on a new file, so nothing planted there can switch the guard off.
//
//   std::string error;
//   engine::FolderLock::Problem problem;
//   auto lock = engine::FolderLock::acquire(folder, "app.lock", &error, &problem);
//   if (problem == engine::FolderLock::Problem::InUse) { log("%s", error.c_str()); return false; }
#pragma once

#include <memory>
#include <string>

namespace engine {

class FolderLock {
 public:
  enum class Problem {
    None,
    InUse,       // another process holds the folder
    NotWritable, // nothing can be written in the folder (read-only, or not a folder at all)
    Failed,      // the folder can be written in, yet the lock cannot be taken
  };

  // Locks `folder` (made when missing) through the file `name` in it. Null, with the reason in
  // `error` and its kind in `problem`, when it cannot be had.
  static std::unique_ptr<FolderLock> acquire(const std::string& folder, const std::string& name, std::string* error,
                                             Problem* problem = nullptr);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  const std::string& path() const { return path_; }

 private:
  FolderLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

}  // namespace engine
