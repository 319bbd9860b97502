// A run in a browser page: the console is the log, the page's frames run the application, and
// the page itself keeps a second tab from starting (the writable folder is mounted from
// IndexedDB only later).
#include "engine/platform/PlatformRun.h"

#include "engine/base/Log.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/SpriteFrameCache.h"

#include <utility>

namespace engine::platform_run {

std::optional<int> begin(const PlatformOptions& options, std::unique_ptr<Scope>&) {
  // A page has no log file: the browser's console is the log (WebPlatform::useConsole).
  WebPlatform::useConsole();
  // In a browser page there is no window to leave out and no sound log to write; a script runs
  // on the page's own frames.
  if (options.headless || !options.soundLog.empty() || !options.screenshot.empty()) {
    logError("--headless, --sound-log and --screenshot have no meaning in a browser page");
    return 2;
  }
  WebPlatform::useFolders();
  // A page has no threads: the atlases are decoded on the main thread, a share a step.
  SpriteFrameCache::setDecodedInShares(true);
  return std::nullopt;
}

std::optional<int> claimDataFolder(FileUtils&, const PlatformOptions&, const std::string&, std::unique_ptr<Scope>&) {
  return std::nullopt;
}

int run(Application& app, const PlatformOptions& options, std::optional<InputScript> script) {
  // The page's frames run the application from here on; main returns into the browser.
  WebPlatform::start(app, options, std::move(script));
  return 0;
}

}  // namespace engine::platform_run
