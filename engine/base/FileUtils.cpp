// Resource lookup, the writable folder and atomic writes.
#include "engine/base/FileUtils.h"

#include "engine/base/FolderMove.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {
// An empty path stays empty, because adding a slash would turn it into the root folder.
std::string withSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// The value of an environment variable the identity names, or null.
const char* variable(const std::string& name) {
  const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
  return value && *value ? value : nullptr;
}

// An XDG variable's folder: only an absolute path counts, as the base directory rules say.
const char* xdgVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

// The XDG variable of a kind of folder, and the folder under HOME it stands for when unset.
struct XdgBase {
  const char* variable;
  const char* underHome;
};
XdgBase xdgBase(FileUtils::Folder kind) {
  switch (kind) {
    case FileUtils::Folder::Config: return {"XDG_CONFIG_HOME", "/.config"};
    case FileUtils::Folder::State: return {"XDG_STATE_HOME", "/.local/state"};
    case FileUtils::Folder::Cache: return {"XDG_CACHE_HOME", "/.cache"};
    case FileUtils::Folder::Data: break;
  }
  return {"XDG_DATA_HOME", "/.local/share"};
}
}  // namespace

FileUtils& FileUtils::getInstance() {
  static FileUtils* f = new FileUtils;
  return *f;
}

// defaultSearchPaths() reads identity_, so that member must be initialised before searchPaths_.
// setIdentity() works the paths out again once the application's name is known.
FileUtils::FileUtils() : searchPaths_(defaultSearchPaths()) {}

// The application's folder name, or the executable's when it gives none.
std::string FileUtils::folderName() const {
  if (!identity_.dataFolderName.empty()) return identity_.dataFolderName;
  std::error_code ec;
  // On failure read_symlink gives an empty path and sets ec, which leads to the fixed name below.
  // A link to /opt/game/bin/game gives "game".
  std::string name = fs::read_symlink("/proc/self/exe", ec).filename().string();
  return ec || name.empty() ? "engine-app" : name;
}

std::vector<std::string> FileUtils::defaultSearchPaths() const {
  // The variable replaces both default folders rather than being searched before them.
  if (const char* env = variable(identity_.resourcesVariable)) return {withSlash(env)};
  // Beside the executable in a build tree; <prefix>/share/<name>/ for <prefix>/bin/<executable>
  // when installed. Both are found from where the executable is, wherever the tree was moved.
  const std::string exe = executableDir();
  // For an executable in /usr/bin/ these are /usr/bin/resources/ and /usr/bin/../share/<name>/,
  // searched in that order.
  return {exe + "resources/", exe + "../share/" + folderName() + "/"};
}

std::string FileUtils::resourcesFolder() const {
  for (const auto& dir : searchPaths_) {
    std::error_code ec;
    // is_empty returns false on an error, which would look like a folder with files in it, so ec
    // is tested last to reject a folder that cannot be read.
    if (fs::is_directory(dir, ec) && !fs::is_empty(dir, ec) && !ec) return dir;
  }
  return {};
}

void FileUtils::setIdentity(const AppIdentity& identity) {
  identity_ = identity;
  // Folders the caller chose are kept; only the defaults follow the new identity. identity_ must
  // already be assigned, since the defaults are built from it.
  if (!searchPathsSet_) searchPaths_ = defaultSearchPaths();
  // An empty path makes the next getWritablePath() work it out again under the new name.
  if (!writablePathSet_) writablePath_.clear();
}

std::string FileUtils::executableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  return withSlash(exe.parent_path().string());
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  // An empty list goes back to the defaults and lets setIdentity() change them again.
  searchPathsSet_ = !paths.empty();
  if (!searchPathsSet_) {
    searchPaths_ = defaultSearchPaths();
    return;
  }
  searchPaths_.clear();
  for (auto& p : paths) searchPaths_.push_back(withSlash(std::move(p)));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  // The defaults stay in the list but now count as chosen, so a later setIdentity() no longer
  // recomputes them. Give the identity first.
  searchPathsSet_ = true;
  if (front) {
    searchPaths_.insert(searchPaths_.begin(), withSlash(path));
  } else {
    searchPaths_.push_back(withSlash(path));
  }
}

std::string FileUtils::getWritablePath() const {
  if (writablePath_.empty()) {
    std::string p;
    const std::string folder = folderName();
    if (const char* env = variable(identity_.dataDirVariable)) {
      p = env;
    } else if (const char* xdg = xdgVariable("XDG_DATA_HOME")) {
      p = std::string(xdg) + "/" + folder;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      p = std::string(home) + "/.local/share/" + folder;
    } else {
      // Nowhere of the user's own: a folder where the program was started, said in the log.
      std::error_code ec;
      const fs::path here = fs::current_path(ec);
      p = (ec ? fs::path(".") : here).string() + "/" + folder + "-data";
      log("files: no %s%s(absolute) XDG_DATA_HOME or HOME is set; saving in %s", identity_.dataDirVariable.c_str(),
          identity_.dataDirVariable.empty() ? "" : ", ", p.c_str());
    }
    writablePath_ = withSlash(p);
  }
  return writablePath_;
}

std::string FileUtils::getFolder(Folder kind) const {
  const std::string data = getWritablePath();
  if (kind == Folder::Data || writablePathSet_ || variable(identity_.dataDirVariable)) return data;
  const XdgBase base = xdgBase(kind);
  if (const char* xdg = xdgVariable(base.variable)) return withSlash(std::string(xdg) + "/" + folderName());
  if (const char* home = std::getenv("HOME"); home && *home)
    return withSlash(home + std::string(base.underHome) + "/" + folderName());
  return data;
}

std::string FileUtils::getRuntimeFolder() const {
  const char* runtime = xdgVariable("XDG_RUNTIME_DIR");
  return runtime ? withSlash(std::string(runtime) + "/" + folderName()) : std::string();
}

void FileUtils::moveToOwnFolders() const {
  const std::string data = getWritablePath();
  std::vector<std::pair<std::string, std::string>> moves;  // (name in the data folder, its new place)
  moves.emplace_back(kSettingsFileName, getSettingsFile());
  const std::string logFile = getLogFile();
  const std::string logName = fs::path(logFile).filename().string();
  moves.emplace_back(logName, logFile);
  for (int n = 1; n < kLogSessions; ++n) {
    const std::string number = "." + std::to_string(n);
    moves.emplace_back(logName + number, logFile + number);
  }
  for (const auto& entry : identity_.cacheEntries) moves.emplace_back(entry, getFolder(Folder::Cache) + entry);
  for (const auto& [name, to] : moves) {
    const std::string from = data + name;
    if (from == to) continue;
    moveEntry(from, to);
  }
}

void FileUtils::setWritablePath(const std::string& path) {
  // An empty path drops the override, and the default is found again at the next use.
  writablePathSet_ = !path.empty();
  writablePath_ = path.empty() ? std::string() : withSlash(path);
  if (writablePathSet_) createDirectories(writablePath_);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return name;
  // An absolute path is returned without checking that it exists.
  if (name.front() == '/') return name;
  // The first folder that has the file wins: with a/ and b/ both holding x.png, the result is
  // a/x.png.
  for (const auto& dir : searchPaths_) {
    const std::string candidate = dir + name;
    if (isFileExist(candidate)) return candidate;
  }
  // A name found nowhere comes back unchanged and is then relative to the current folder, so
  // callers must test for existence themselves.
  return name;
}

std::string FileUtils::fullPathForFont(const std::string& name) const {
  if (!identity_.systemFont.empty() && name == identity_.defaultFont && isFileExist(identity_.systemFont))
    return identity_.systemFont;
  return fullPathForFilename(name);
}

bool FileUtils::isFileExist(const std::string& path) const {
  std::error_code ec;
  // A folder does not count as a file, and an error such as a forbidden path reads as false.
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> FileUtils::getContents(const std::string& name) const {
  const std::string path = fullPathForFilename(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // A regular file in one read of its size (a character at a time through the stream buffers
  // costs the browser build most of the time an atlas takes to load); whatever else in pieces.
  std::string bytes;
  std::error_code ec;
  const std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  if (!ec && size > 0 && size < bytes.max_size()) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));  // cut short meanwhile
    if (!in || in.peek() == std::ifstream::traits_type::eof()) return bytes;
  }
  std::ostringstream rest;  // grown meanwhile, or of no known size
  rest << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes + std::move(rest).str();
}

bool FileUtils::writeFileAtomic(const std::string& path, std::string_view contents) const {
  const fs::path target(path);
  if (target.has_parent_path()) createDirectories(target.parent_path().string());
  std::string tmp = path + ".tmpXXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    log("write failed: cannot create a temporary file beside %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  const char* p = contents.data();
  std::size_t left = contents.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (ok) ::fchmod(fd, 0644);
  if (::close(fd) != 0) ok = false;
  // The new file takes the place of a regular file only: a link, a folder or anything else
  // standing there is moved aside first (a rename would replace a link, or fail on a folder).
  std::string way;
  if (ok && !RegularFile::makeWay(path, &way)) {
    ok = false;
    log("write failed: %s", way.c_str());
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    if (way.empty()) log("write failed: %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  if (writeListener_) writeListener_(path);
  return true;
}

bool FileUtils::createDirectories(const std::string& path) const {
  std::error_code ec;
  fs::create_directories(path, ec);
  // A folder that already exists is no error, so this returns true for it.
  return !ec;
}

bool FileUtils::removeFile(const std::string& path) const {
  std::error_code ec;
  // False covers both a file that was not there and one that could not be removed; the listener
  // hears only of real removals.
  const bool removed = fs::remove(path, ec);
  if (removed && writeListener_) writeListener_(path);
  return removed;
}

void FileUtils::setWriteListener(std::function<void(const std::string& path)> listener) {
  // This replaces the previous listener, and an empty function turns the notices off.
  writeListener_ = std::move(listener);
}

}  // namespace engine
