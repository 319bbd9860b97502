// No ad network in the browser; keys and ids are build settings and stay out of the log.
#include "bridge/WebAdNetwork.h"

#include "engine/base/Log.h"

void WebAdNetwork::absent(const char* operation) {
  if (logged_.insert(operation).second) engine::log("ads: %s: no ad network in the browser (logged once)", operation);
}

void WebAdNetwork::createIconLoader(const std::string&, const std::string&) { absent("icon loader"); }
void WebAdNetwork::createIconView(engine::Vec2) { absent("icon view"); }
void WebAdNetwork::loadIcon() { absent("icon load"); }
void WebAdNetwork::showIconView() { absent("icon show"); }
void WebAdNetwork::hideIconView() { absent("icon hide"); }
void WebAdNetwork::createInterstitial(const std::string&, const std::string&) { absent("interstitial"); }
void WebAdNetwork::showInterstitial() { absent("interstitial show"); }
void WebAdNetwork::registerSpotInline(const std::string&, const std::string&, const std::string&) {
  absent("inline spot");
}

int WebAdNetwork::showInlineAd(int, const std::string&, engine::Vec2, const std::optional<InlineIconParams>&) {
  absent("inline ad");
  return nextViewId_++;
}

void WebAdNetwork::setInlineViewVisibility(int, bool) { absent("inline view visibility"); }
