// Files: the resource search paths, the writable folder, full-path lookup, whole-file reads and
// atomic writes (temporary file, flush to disk, rename).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& getInstance();

  // Search paths for resources, tried in order. Initially the baked resources folder: the one
  // LOAN_OFFICE_RESOURCES names, else "resources" beside the executable.
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  void setSearchPaths(std::vector<std::string> paths);
  void addSearchPath(const std::string& path, bool front = false);

  // The writable folder, with a trailing "/": LOAN_OFFICE_DATA_DIR if set, else
  // $XDG_DATA_HOME/loan-office/ (or ~/.local/share/loan-office/). Created on first use.
  std::string getWritablePath() const;
  void setWritablePath(const std::string& path);

  // An absolute path is returned as it is. A relative name is looked up in the search paths and
  // the first existing file is returned; a name found nowhere is returned unchanged.
  std::string fullPathForFilename(const std::string& name) const;

  bool isFileExist(const std::string& path) const;
  // Reads the whole file (the name resolved by fullPathForFilename); nothing if it cannot be read.
  std::optional<std::string> getContents(const std::string& name) const;
  // Writes through a temporary file in the same folder, flushed to disk, then renamed over the
  // target, so the target is either the old or the new content, never a torn one.
  bool writeFileAtomic(const std::string& path, std::string_view contents) const;
  bool createDirectories(const std::string& path) const;
  bool removeFile(const std::string& path) const;

  // Folder of the running executable, with a trailing "/".
  static std::string executableDir();

 private:
  FileUtils();
  std::vector<std::string> searchPaths_;
  mutable std::string writablePath_;
};

}  // namespace engine
