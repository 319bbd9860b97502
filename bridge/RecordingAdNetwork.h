// An ad network that writes each operation down as one readable line ("showInlineAd 3 000000
// 30,180"), for tests of the ad calls. Inline views get ids 101, 102, ...
#pragma once

#include "bridge/AdNetwork.h"

#include <string>
#include <vector>

class RecordingAdNetwork : public AdNetwork {
 public:
  std::vector<std::string> ops;
  std::vector<std::optional<InlineIconParams>> inlineParams;  // one per showInlineAd, in order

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
  int nextViewId_ = 101;
};
