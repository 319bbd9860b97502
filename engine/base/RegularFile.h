// Files a program makes in its own folders (its lock, its log, its saves and their temporary
// files, its settings, the pictures it keeps) are opened only as regular files of those folders,
// never through a symbolic link. Whatever else stands where such a file goes (a link to a file
// elsewhere or to nothing, a folder, a FIFO, a socket, a device) is first moved aside in the same
// folder, as "<name>.moved-<epoch>" (logged, never deleted), and a regular file is made in its
// place. So a link planted in the folder cannot make the program truncate, fill or create a file
// outside it, and a FIFO cannot make it wait for ever.
//
//   std::string error;
//   const int fd = engine::RegularFile::open(folder + "app.log", O_WRONLY | O_TRUNC, &error);
//   if (fd < 0) engine::log("%s", error.c_str());
//   ...
//   if (!engine::RegularFile::makeWay(target, &error)) return false;   // before a rename onto it
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace engine {

class RegularFile {
 public:
  // Opens `path` as a regular file, made when missing (`flags` are open(2)'s access and O_TRUNC
  // or O_APPEND; O_CREAT, O_NOFOLLOW and O_CLOEXEC are always added). A file descriptor, or -1
  // with errno set and the reason in `error` (a folder that cannot be written in gives EROFS or
  // EACCES, as open(2) does).
  static int open(const std::string& path, int flags, std::string* error = nullptr, mode_t mode = 0644);
  // The same as a stdio stream: "w" truncates, "a" appends. Null, with the reason, on failure.
  static std::FILE* openStream(const std::string& path, const char* mode, std::string* error = nullptr);
  // Makes way for a regular file at `path`: anything else standing there is moved aside. True
  // when `path` now names a regular file or nothing.
  static bool makeWay(const std::string& path, std::string* error = nullptr);
  // Whether `path` itself is a regular file (a link to one is not).
  static bool isRegular(const std::string& path);
};

}  // namespace engine
