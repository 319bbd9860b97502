// A file of the page's folder downloaded as it is.
#include "engine/platform/web/WebFileHandoff.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <filesystem>

namespace engine {

namespace {

// The page's side, in engine/platform/web/library.js.
extern "C" {
void lo_download_file(const char* name, const unsigned char* bytes, int size);
}

}  // namespace

bool WebFileHandoff::hand(const std::string& path) {
  // Only a file is read: anything else kept aside would never give its bytes.
  const auto bytes = RegularFile::isRegular(path) ? FileUtils::getInstance().getContents(path) : std::nullopt;
  if (!bytes) {
    log("download: %s is no file that can be read", path.c_str());
    return false;
  }
  const std::string name = std::filesystem::path(path).filename().string();
  lo_download_file(name.c_str(), reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
  log("download: %s handed to the browser (%zu bytes)", name.c_str(), bytes->size());
  return true;
}

}  // namespace engine
