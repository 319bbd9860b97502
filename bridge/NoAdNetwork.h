// The ad networks where there are none (the desktop, a web browser): each operation is logged,
// as a debug line, the first time it is asked for and then does nothing; inline ads still get view
// ids of their own so that show and hide pair up as on a phone.
#pragma once

#include "bridge/AdNetwork.h"

#include <set>
#include <string>

class NoAdNetwork : public AdNetwork {
 public:
  // `where` names the platform in the log lines: "on the desktop", "in the browser".
  explicit NoAdNetwork(std::string where);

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
  // Logs the operation the first time only.
  void absent(const char* operation);

  std::string where_;
  std::set<std::string> logged_;
  int nextViewId_ = 1;
};
