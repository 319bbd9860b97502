// The ad networks on the desktop: there is no network to show ads from, so every operation is
// logged and inline ads get view ids of their own so show and hide still pair up.
#pragma once

#include "bridge/AdNetwork.h"

class DesktopAdNetwork : public AdNetwork {
 public:
  void createIconLoader(const std::string& apiKey, const std::string& spotId) override;
  void createIconView(engine::Vec2 position) override;
  void loadIcon() override;
  void showIconView() override;
  void hideIconView() override;
  void createInterstitial(const std::string& apiKey, const std::string& spotId) override;
  void showInterstitial() override;
  void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                          const std::string& spotId) override;
  int showInlineAd(int adType, const std::string& spotId, engine::Vec2 position,
                   const std::optional<InlineIconParams>& iconParams) override;
  void setInlineViewVisibility(int viewId, bool visible) override;

 private:
  int nextViewId_ = 1;
};
