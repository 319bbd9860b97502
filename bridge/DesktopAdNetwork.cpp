// Logging stand-in for the ad-network modules, on the log's debug level (--verbose). Keys and ids
// are build settings and stay out of the log.
#include "bridge/DesktopAdNetwork.h"

#include "engine/base/Log.h"

// Answers each ad operation with one debug line and shows nothing; key and spot parameters are
// left unnamed, so no message can include them. The only state is the view id counter:
// showInlineAd hands out an id, and setInlineViewVisibility logs whichever id it is given without
// looking it up.
void DesktopAdNetwork::createIconLoader(const std::string&, const std::string&) {
  engine::logDebug("ads: icon loader created");
}

void DesktopAdNetwork::createIconView(engine::Vec2 p) { engine::logDebug("ads: icon view at (%g, %g)", p.x, p.y); }

void DesktopAdNetwork::loadIcon() { engine::logDebug("ads: icon load (no network on the desktop)"); }

void DesktopAdNetwork::showIconView() { engine::logDebug("ads: icon view shown"); }

void DesktopAdNetwork::hideIconView() { engine::logDebug("ads: icon view hidden"); }

void DesktopAdNetwork::createInterstitial(const std::string&, const std::string&) {
  engine::logDebug("ads: interstitial created");
}

void DesktopAdNetwork::showInterstitial() { engine::logDebug("ads: interstitial (no network on the desktop)"); }

void DesktopAdNetwork::registerSpotInline(const std::string&, const std::string&, const std::string&) {
  engine::logDebug("ads: inline spot registered");
}

int DesktopAdNetwork::showInlineAd(int adType, const std::string&, engine::Vec2 p,
                                   const std::optional<InlineIconParams>&) {
  // The post-increment hands out 1, then 2, and so on. NativeLauncher reads 0 as no view yet, so
  // returning 0 here would make it create the ad again.
  const int id = nextViewId_++;
  engine::logDebug("ads: inline ad type %d at (%g, %g) as view %d", adType, p.x, p.y, id);
  return id;
}

void DesktopAdNetwork::setInlineViewVisibility(int viewId, bool visible) {
  engine::logDebug("ads: inline view %d %s", viewId, visible ? "visible" : "hidden");
}
