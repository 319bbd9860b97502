// The installed hand-off of files, none until a platform installs one.
#include "engine/platform/FileHandoff.h"

namespace engine {

namespace {
std::shared_ptr<FileHandoff>& installed() {
  static auto* handoff = new std::shared_ptr<FileHandoff>;
  return *handoff;
}
}  // namespace

FileHandoff* FileHandoff::current() { return installed().get(); }

void FileHandoff::setCurrent(std::shared_ptr<FileHandoff> handoff) { installed() = std::move(handoff); }

}  // namespace engine
