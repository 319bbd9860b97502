// Handing a file of the writable folder to the player, out of the game's reach, where the
// platform needs and has a way to: the browser downloads it (its bytes as they are, under its own
// name), since the page's folder lives in the browser's storage, which the player cannot open.
// The desktop and headless runs install none: their files already sit in a folder of the player's
// own. A screen asks for it and offers the hand-off only where there is one.
//
//   if (auto* handoff = engine::FileHandoff::current()) {
//     addDownloadButton([handoff, path] { if (!handoff->hand(path)) tellThePlayer(); });
//   }
#pragma once

#include <memory>
#include <string>

namespace engine {

class FileHandoff {
 public:
  virtual ~FileHandoff() = default;
  // Hands the regular file at `path` to the player under its file name. False, with a log line,
  // when it is no regular file or cannot be read.
  virtual bool hand(const std::string& path) = 0;

  // The platform's hand-off; null where the platform offers none.
  static FileHandoff* current();
  // Installs `handoff`; null takes it away again.
  static void setCurrent(std::shared_ptr<FileHandoff> handoff);
};

}  // namespace engine
