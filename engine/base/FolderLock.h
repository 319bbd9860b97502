// An advisory lock on a lock file inside a folder, held for as long as the object lives: while
// one process holds it, no other can take the same folder. The operating system drops it when
// the process ends, however it ends, so a crash never leaves a folder locked.
//
//   std::string error;
//   bool inUse = false;
//   auto lock = engine::FolderLock::acquire(folder, "app.lock", &error, &inUse);
//   if (inUse) { log("%s", error.c_str()); return false; }   // another process has the folder
#pragma once

#include <memory>
#include <string>

namespace engine {

class FolderLock {
 public:
  // Locks `folder` (made when missing) through the file `name` in it. Null, with the reason in
  // `error`, when another process holds the lock (`inUse` then true) or when the lock cannot be
  // taken at all (a read-only folder, a file system without locks: `inUse` false).
  static std::unique_ptr<FolderLock> acquire(const std::string& folder, const std::string& name, std::string* error,
                                             bool* inUse = nullptr);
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
