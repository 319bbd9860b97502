// Files: the resource search paths, the writable folders, full-path lookup, whole-file reads and
// atomic writes (temporary file, flush to disk, rename).
//
// The writable folders follow the XDG base directory rules, each under the application's folder
// name: the data (the save) in $XDG_DATA_HOME, the settings in $XDG_CONFIG_HOME, the log in
// $XDG_STATE_HOME and the cache in $XDG_CACHE_HOME (a relative value is ignored, as the rules
// say; unset, ~/.local/share, ~/.config, ~/.local/state and ~/.cache). A folder given by hand
// (--data-dir) or by the identity's variable holds all four.
#pragma once

#include "engine/base/AppIdentity.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
 public:
  // The kinds of writable folder.
  enum class Folder { Data, Config, State, Cache };

  static FileUtils& getInstance();

  // The application's names for its folders and their environment variables. The default
  // folders below follow it until a folder is set explicitly.
  void setIdentity(const AppIdentity& identity);
  const AppIdentity& getIdentity() const { return identity_; }
  // The identity's data folder name, or the executable's name when it gives none.
  std::string folderName() const;

  // Search paths for resources, tried in order. By default the baked resources folder: the one
  // the identity's resources variable names, else "resources/" beside the executable (a build
  // tree), then "../share/<data folder name>/" from the executable's folder (an installed tree).
  // An empty list returns to the default.
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  void setSearchPaths(std::vector<std::string> paths);
  void addSearchPath(const std::string& path, bool front = false);
  // The first search path that is a folder holding anything; empty when there is none (the
  // resources are missing).
  std::string resourcesFolder() const;

  // The writable folder, with a trailing "/". By default the folder the identity's data variable
  // names, else $XDG_DATA_HOME/<data folder name>/ (or ~/.local/share/<name>/), the name being
  // the executable's when the identity gives none; with none of these variables, a folder
  // <name>-data where the program was started (and a log line says so). The default folder is
  // created by the first write into it, so a program that only asks writes nothing; a folder set
  // explicitly is created at once. An empty path returns to the default.
  std::string getWritablePath() const;
  void setWritablePath(const std::string& path);
  bool isWritablePathSet() const { return writablePathSet_; }
  // The writable folder of a kind, with a trailing "/": the data folder is getWritablePath();
  // the others are their own XDG folders, or the data folder itself when it was set by hand or
  // by the identity's variable, or when neither their variable nor HOME is set. Created by the
  // first write, as the data folder is.
  std::string getFolder(Folder kind) const;
  // The folder for the application's sockets, $XDG_RUNTIME_DIR/<name>/ (absolute values only);
  // empty when the system gives none.
  std::string getRuntimeFolder() const;
  // The settings' file (KeyValueStore) in the config folder, and the session's log file, named
  // after the application, in the state folder.
  std::string getSettingsFile() const { return getFolder(Folder::Config) + kSettingsFileName; }
  std::string getLogFile() const { return getFolder(Folder::State) + folderName() + ".log"; }
  static constexpr const char* kSettingsFileName = "settings.plist";
  // Sessions whose log files are kept, this one included: name.log, name.log.1 and name.log.2.
  static constexpr int kLogSessions = 3;
  // Moves what earlier versions kept in the data folder into the folder of its kind: the
  // settings file, the log files and the identity's cache entries. Each entry is renamed, or on
  // another file system copied under a temporary name, flushed, renamed and only then removed,
  // so an interruption at any point loses nothing and the next start finishes the move; an entry
  // already at its new place is never overwritten (an identical old copy is removed, a different
  // one stays, with a log line). Nothing to do when the folders are one.
  void moveToOwnFolders() const;

  // An absolute path is returned as it is. A relative name is looked up in the search paths and
  // the first existing file is returned; a name found nowhere is returned unchanged.
  std::string fullPathForFilename(const std::string& name) const;

  // The file to draw the font `name` with: the system's copy (AppIdentity::systemFont) when
  // `name` is the identity's default font and that file exists, else the resources' file
  // (fullPathForFilename).
  std::string fullPathForFont(const std::string& name) const;

  bool isFileExist(const std::string& path) const;
  // Reads the whole file (the name resolved by fullPathForFilename); nothing if it cannot be read.
  std::optional<std::string> getContents(const std::string& name) const;
  // Writes through a temporary file in the same folder, flushed to disk, then renamed over the
  // target, so the target is either the old or the new content, never a torn one. The target is
  // only ever a regular file: anything else in its place is moved aside first (RegularFile).
  bool writeFileAtomic(const std::string& path, std::string_view contents) const;
  bool createDirectories(const std::string& path) const;
  bool removeFile(const std::string& path) const;
  // Told the path of every file written by writeFileAtomic or removed by removeFile (the browser
  // build copies the writable folder to lasting storage after each). One listener; empty: none.
  void setWriteListener(std::function<void(const std::string& path)> listener);

  // Folder of the running executable, with a trailing "/".
  static std::string executableDir();

 private:
  FileUtils();
  std::vector<std::string> defaultSearchPaths() const;

  AppIdentity identity_;
  std::vector<std::string> searchPaths_;
  bool searchPathsSet_ = false;   // set or extended by hand: the identity leaves them alone
  mutable std::string writablePath_;
  bool writablePathSet_ = false;  // set by hand
  std::function<void(const std::string&)> writeListener_;
};

}  // namespace engine
