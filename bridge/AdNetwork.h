// The ad-network modules the game drives (the icon and interstitial network, and the inline-ad
// network). They live outside the game; this is the small set of operations it needs from them.
#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>

// Look of an inline icon ad, fields in the order the module declares them.
struct InlineIconParams {
  int iconNumber = 4;
  int iconViewLayoutWidth = -1;
  int iconSize = -1;
  bool iconTitleEnable = false;
  int iconTitleFontSize = -1;
  std::string iconTitleFontColor = "#FFFFFF";
  int iconTitleOffset = -1;
  bool iconTitleShadowEnable = true;
  std::string iconTitleShadowColor = "#000000";
  int iconTitleShadowDx = -1;
  int iconTitleShadowDy = -1;

  bool operator==(const InlineIconParams&) const = default;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Icon ads: a loader for the key and spot, a view at a point in the engine's coordinates.
  virtual void createIconLoader(const std::string& apiKey, const std::string& spotId) = 0;
  virtual void createIconView(engine::Vec2 position) = 0;
  virtual void loadIcon() = 0;
  virtual void showIconView() = 0;
  virtual void hideIconView() = 0;

  // Full-screen interstitial.
  virtual void createInterstitial(const std::string& apiKey, const std::string& spotId) = 0;
  virtual void showInterstitial() = 0;

  // Inline ads: announce a spot, show an ad of a type at a point (with the icon look for icon
  // ads) and get the id of its view, change a view's visibility.
  virtual void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                  const std::string& spotId) = 0;
  virtual int showInlineAd(int adType, const std::string& spotId, engine::Vec2 position,
                           const std::optional<InlineIconParams>& iconParams) = 0;
  virtual void setInlineViewVisibility(int viewId, bool visible) = 0;
};
