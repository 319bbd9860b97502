// The one-window socket: a Unix stream socket; a request is the line "come-forward", the answer
// "ok".
#include "engine/platform/desktop/SingleInstance.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kRequest = "come-forward\n";
constexpr const char* kAnswer = "ok\n";
constexpr int kAnswerWaitMs = 2000;

bool fillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The runtime folder of the game, made when missing: a folder of the user's own, not a link.
bool privateFolder(const std::string& folder, std::string* why) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *why = std::string("cannot make ") + folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    *why = folder + " is not a folder of this user's";
    return false;
  }
  return true;
}

// Reads up to `size` bytes, waiting up to `ms` milliseconds.
std::string readWithin(int fd, int ms) {
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, ms) <= 0) return {};
  char text[64];
  const ssize_t n = ::recv(fd, text, sizeof text, 0);
  return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

std::string SingleInstance::socketPath(const std::string& runtimeFolder, const std::string& dataFolder) {
  if (runtimeFolder.empty()) return {};
  std::error_code ec;
  const std::string folder = std::filesystem::weakly_canonical(dataFolder, ec).string();
  // FNV-1a of the data folder's path: a short name that differs between folders.
  std::uint64_t hash = 1469598103934665603ull;
  for (const unsigned char c : ec ? dataFolder : folder) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "%016" PRIx64 ".socket", hash);
  const std::string path = runtimeFolder + name;
  sockaddr_un address;
  return fillAddress(path, address) ? path : std::string();
}

std::unique_ptr<SingleInstance> SingleInstance::listen(const std::string& path) {
  sockaddr_un address;
  std::string why;
  if (!fillAddress(path, address)) {
    log("one window: no runtime folder for a socket; a second start cannot reach this game");
    return nullptr;
  }
  if (!privateFolder(std::filesystem::path(path).parent_path().string(), &why)) {
    log("one window: %s; a second start cannot reach this game", why.c_str());
    return nullptr;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // Only the holder of the data folder's lock listens, so a socket left here is an ended game's.
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
    log("one window: cannot listen at %s: %s", path.c_str(), std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<SingleInstance>(new SingleInstance(fd, path));
}

bool SingleInstance::askToComeForward(const std::string& path, std::string* error) {
  sockaddr_un address;
  if (!fillAddress(path, address)) {
    if (error) *error = "no runtime folder";
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool answered = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (error) *error = std::string("nothing listens at ") + path + ": " + std::strerror(errno);
  } else if (::send(fd, kRequest, std::strlen(kRequest), MSG_NOSIGNAL) < 0) {
    if (error) *error = std::string("cannot write to ") + path + ": " + std::strerror(errno);
  } else {
    answered = readWithin(fd, kAnswerWaitMs) == kAnswer;
    if (!answered && error) *error = "the running game did not answer";
  }
  ::close(fd);
  return answered;
}

bool SingleInstance::poll() {
  bool asked = false;
  for (;;) {
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) break;
    // The asker writes its line at once; a connection with nothing to say is dropped.
    if (readWithin(client, 200) == kRequest) {
      ::send(client, kAnswer, std::strlen(kAnswer), MSG_NOSIGNAL);
      asked = true;
    }
    ::close(client);
  }
  return asked;
}

SingleInstance::~SingleInstance() {
  ::close(fd_);
  ::unlink(path_.c_str());
}

}  // namespace engine
