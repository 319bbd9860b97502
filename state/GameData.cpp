// The data files, parsed once and kept.
#include "state/GameData.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Keeps parsed files in a static map under a mutex and remembers failures too, reading a name
// again only when the search paths differ from those of its last attempt. The pointer returned
// leads into the map entry, so reading that name again replaces what it points to.
const engine::Value* GameData::file(const char* name) {
  struct Parsed {
    std::vector<std::string> searchPaths;  // where it was looked for
    std::optional<engine::Value> value;
    std::string error;
  };
  static std::mutex mutex;
  static std::map<std::string, Parsed> files;
  const auto& searchPaths = engine::FileUtils::getInstance().getSearchPaths();
  std::lock_guard<std::mutex> lock(mutex);
  Parsed& parsed = files[name];
  if (parsed.searchPaths != searchPaths || (!parsed.value && parsed.error.empty())) {
    parsed.searchPaths = searchPaths;
    parsed.error.clear();
    parsed.value = engine::Plist::readFile(name, &parsed.error);
    // No value and no error together mark an entry not tried yet, so a failure without a message
    // needs some text here, or the next look-up would read the file again.
    if (!parsed.value && parsed.error.empty()) parsed.error = "unreadable";
  }
  if (!parsed.value) engine::log("data file %s cannot be read (%s)", name, parsed.error.c_str());
  return parsed.value ? &*parsed.value : nullptr;
}
