// One window per data folder: the game holding a folder listens on a socket in the runtime
// folder ($XDG_RUNTIME_DIR/<name>/, made private to the user), and a second start on the same
// folder connects to it and asks it to come forward instead of opening a window of its own.
//
//   auto listener = engine::SingleInstance::listen(path);  // the running game, once its lock is held
//   if (listener && listener->poll()) window.comeForward();   // once a frame
//   engine::SingleInstance::askToComeForward(path, &why);  // a second start: true when it answered
#pragma once

#include <memory>
#include <string>

namespace engine {

class SingleInstance {
 public:
  // The socket of a data folder in `runtimeFolder` (named from the folder's path, so games on
  // other folders each have their own); empty when there is no runtime folder or the path would
  // be too long for a socket.
  static std::string socketPath(const std::string& runtimeFolder, const std::string& dataFolder);
  // Listens at `path`, replacing a socket an ended game left there; null, with the reason in the
  // log, when it cannot.
  static std::unique_ptr<SingleInstance> listen(const std::string& path);
  // Asks the game listening at `path` to come forward and waits up to two seconds for its
  // answer; false, with the reason in `error`, when none answered.
  static bool askToComeForward(const std::string& path, std::string* error);

  // Whether a second start asked since the last call; never waits.
  bool poll();

  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

 private:
  SingleInstance(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

}  // namespace engine
