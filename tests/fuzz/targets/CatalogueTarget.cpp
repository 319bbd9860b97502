// A catalogue body from outside, read into the three lists and the two values it announces;
// nothing is fetched.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/Log.h"
#include "promo/KestoAdManager.h"
#include "state/DataManager.h"

#include <string>

namespace fuzz {

int catalogue(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::setStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  KestoAdManager manager;
  manager.readInfo(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& ad : manager.getAds())
    for (const auto& url : ad.imageUrls) KestoAdManager::getFileName(url);
  for (const auto& icon : manager.getIcons()) KestoAdManager::getFileName(icon.imageUrl);
  DataManager::resetForTests();  // the announced values went into the game state
  return 0;
}

}  // namespace fuzz
