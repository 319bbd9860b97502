// The recording ad network.
#include "bridge/RecordingAdNetwork.h"

namespace {
// std::to_string writes six decimals, so trailing zeros are cut to keep the lines short:
// "30.000000" becomes "30." and then "30", while "0.500000" becomes "0.5". The decimal point stops
// the cutting, so 100 doesn't shrink to 1.
std::string point(engine::Vec2 p) {
  auto num = [](float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return num(p.x) + "," + num(p.y);
}
}  // namespace

// Keys and ids are written in full with single spaces between them, so a test can compare the
// whole line.
void RecordingAdNetwork::createIconLoader(const std::string& apiKey, const std::string& spotId) {
  ops.push_back("createIconLoader " + apiKey + " " + spotId);
}
void RecordingAdNetwork::createIconView(engine::Vec2 p) { ops.push_back("createIconView " + point(p)); }
void RecordingAdNetwork::loadIcon() { ops.push_back("loadIcon"); }
void RecordingAdNetwork::showIconView() { ops.push_back("showIconView"); }
void RecordingAdNetwork::hideIconView() { ops.push_back("hideIconView"); }
void RecordingAdNetwork::createInterstitial(const std::string& apiKey, const std::string& spotId) {
  ops.push_back("createInterstitial " + apiKey + " " + spotId);
}
void RecordingAdNetwork::showInterstitial() { ops.push_back("showInterstitial"); }
void RecordingAdNetwork::registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                            const std::string& spotId) {
  ops.push_back("registerSpotInline " + publisherId + " " + mediaId + " " + spotId);
}
int RecordingAdNetwork::showInlineAd(int adType, const std::string& spotId, engine::Vec2 p,
                                     const std::optional<InlineIconParams>& iconParams) {
  ops.push_back("showInlineAd " + std::to_string(adType) + " " + spotId + " " + point(p));
  // Pushed even when there are no icon parameters, which keeps entry n matched to the nth
  // showInlineAd line.
  inlineParams.push_back(iconParams);
  // Never 0 at the start, so NativeLauncher takes the ad as created and its next show only changes
  // visibility.
  return nextViewId_++;
}
void RecordingAdNetwork::setInlineViewVisibility(int viewId, bool visible) {
  ops.push_back("setInlineViewVisibility " + std::to_string(viewId) + (visible ? " true" : " false"));
}
