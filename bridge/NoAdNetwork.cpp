// No ad network; keys and ids are build settings and stay out of the log.
#include "bridge/NoAdNetwork.h"

#include "engine/base/Log.h"

#include <utility>

NoAdNetwork::NoAdNetwork(std::string where) : where_(std::move(where)) {}

void NoAdNetwork::absent(const char* operation) {
  // The set's insert reports true only for a name not yet stored, so a second loadIcon() prints
  // nothing. Each operation needs its own text, since two sharing one would silence each other.
  if (logged_.insert(operation).second)
    engine::logDebug("ads: %s: no ad network %s (logged once)", operation, where_.c_str());
}

void NoAdNetwork::createIconLoader(const std::string&, const std::string&) { absent("icon loader"); }
void NoAdNetwork::createIconView(engine::Vec2) { absent("icon view"); }
void NoAdNetwork::loadIcon() { absent("icon load"); }
void NoAdNetwork::showIconView() { absent("icon show"); }
void NoAdNetwork::hideIconView() { absent("icon hide"); }
void NoAdNetwork::createInterstitial(const std::string&, const std::string&) { absent("interstitial"); }
void NoAdNetwork::showInterstitial() { absent("interstitial show"); }
void NoAdNetwork::registerSpotInline(const std::string&, const std::string&, const std::string&) {
  absent("inline spot");
}

int NoAdNetwork::showInlineAd(int, const std::string&, engine::Vec2, const std::optional<InlineIconParams>&) {
  absent("inline ad");
  // Counts up from 1 on every call, logged or not, so the first two ads get 1 and 2. Starting
  // above 0 matters because NativeLauncher's cached view ids use 0 for not yet shown.
  return nextViewId_++;
}

// Accepts any id, since no view state is kept here.
void NoAdNetwork::setInlineViewVisibility(int, bool) { absent("inline view visibility"); }
