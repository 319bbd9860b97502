// The platform bridge's call rules, written once for every host: what each call passes, the
// once-only creation of the inline ads, the banner placement and the cached density.
#include "bridge/NativeLauncher.h"

#include "bridge/DesktopHost.h"
#include "bridge/NoAdNetwork.h"
#include "config/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "state/DataManager.h"

#include <cmath>

namespace NativeLauncher {

namespace {

// Turns the game's platform requests into calls on two replaceable objects, a NativeHost and an
// AdNetwork. Both live in one process-wide Bridge, beside the screen metrics source, the cached
// density and the ids of the two inline ad views. Host requests carry a method name, a JNI
// signature and arguments that must agree in order and type. Inline ads are created by the first
// show; later shows and hides only change the visibility of the stored view id.
constexpr const char* kVoidText = "(Ljava/lang/String;)V";
constexpr const char* kVoidTextText = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kVoidNoArgs = "()V";

// Inline ad types of the module: an icon row and a banner.
constexpr int kInlineIconType = 0;
constexpr int kInlineBannerType = 3;

// Zero in density or in a view id means not obtained yet, which is what triggers the density query
// or the creation of the ad.
struct Bridge {
  std::shared_ptr<NativeHost> host;
  std::shared_ptr<AdNetwork> ads;
  std::function<ScreenMetrics()> metrics;
  float density = 0;
  int iconViewId = 0;
  int bannerViewId = 0;
};

// Built on first use and never deleted, so a call made while other statics are being destroyed at
// exit still finds it.
Bridge& bridge() {
  static Bridge* b = new Bridge;  // lives for the whole process, as the host does
  return *b;
}

// A source set through setScreenMetricsSource wins; setting an empty function goes back to the
// Director's sizes.
ScreenMetrics screenMetrics() {
  auto& b = bridge();
  if (b.metrics) return b.metrics();
  const engine::Director* director = engine::Director::getInstance();
  return ScreenMetrics{director->getFrameSize(), director->getWinSize().height};
}

// Whole points of a pixel length at density d, truncated toward zero.
int toPoints(float pixels, float density) {
  // 1080 pixels at density 2.625 are 411.43 points, returned as 411. The range test is negated so
  // that NaN fails it too and gives 0, since converting NaN or an out-of-range double to int is
  // undefined.
  const double points = std::trunc(static_cast<double>(pixels) / density);
  if (!(points > -2147483648.0 && points < 2147483648.0)) return 0;
  return static_cast<int>(points);
}

}  // namespace

// --- Wiring -------------------------------------------------------------------------------------

void setHost(std::shared_ptr<NativeHost> h) { bridge().host = std::move(h); }
void setAdNetwork(std::shared_ptr<AdNetwork> n) { bridge().ads = std::move(n); }

// Falls back to a DesktopHost when none is set, also after setHost was given null. Replacing the
// host can destroy the object behind this reference, so fetch it for each call rather than keep
// it.
NativeHost& host() {
  auto& b = bridge();
  if (!b.host) b.host = std::make_shared<DesktopHost>();
  return *b.host;
}

AdNetwork& adNetwork() {
  auto& b = bridge();
  if (!b.ads) b.ads = std::make_shared<NoAdNetwork>("on the desktop");
  return *b.ads;
}

void setScreenMetricsSource(std::function<ScreenMetrics()> source) { bridge().metrics = std::move(source); }

float getDeviceDensity() {
  auto& b = bridge();
  // Only a finite, positive reading is stored. After a failed one the cache stays 0 and the next
  // call asks the host again; a good one is kept until resetCachedValues.
  if (b.density == 0) {
    const float d = host().getDeviceDensity();
    if (std::isfinite(d) && d > 0) b.density = d;
  }
  return b.density;
}

float cachedDeviceDensity() { return bridge().density; }
int imobileIconViewId() { return bridge().iconViewId; }
int imobileBannerViewId() { return bridge().bannerViewId; }

// Forgets the view ids without hiding the views, so the next show creates new ads. The host, ad
// network and metrics source stay set.
void resetCachedValues() {
  auto& b = bridge();
  b.density = 0;
  b.iconViewId = 0;
  b.bannerViewId = 0;
}

// --- Host activity ------------------------------------------------------------------------------

void setLocalNotification(const std::string& text, int seconds, int id) {
  // Two integers follow the text, seconds before id; DesktopHost reads them by that position, so
  // swapping them would still compile.
  host().callStaticVoid("setLocalNotification", "(Ljava/lang/String;II)V", {text, seconds, id});
}

void cancelLocalNotification(int id) { host().callStaticVoid("cancelLocalNotification", "(I)V", {id}); }

void openTweetDialog(const std::string& text, const std::string& imagePath) {
  host().callStaticVoid("openTweetDialog", kVoidTextText, {text, imagePath});
}

void openTweetDialogWithItem(const std::string& text, const std::string& imagePath) {
  host().callStaticVoid("openTweetDialogWithItem", kVoidTextText, {text, imagePath});
}

void openFacebookDialog(const std::string&, const std::string&) {
  // The signature takes a single text, so the caller's text and image path are dropped and only
  // the store page is sent.
  host().callStaticVoid("openFacebookDialog", kVoidText, {std::string(settings::STORE_PAGE_URL)});
}

void openFacebookDialogWithItem(const std::string&, const std::string&) {
  host().callStaticVoid("openFacebookDialogWithItem", kVoidText, {std::string(settings::STORE_PAGE_URL)});
}

void openLineDialog(const std::string& text, const std::string&) {
  host().callStaticVoid("openLineDialog", kVoidText, {text});
}

void showReview(const std::string& packageId) { host().callStaticVoid("openReview", kVoidText, {packageId}); }

bool isInstalled(const std::string& packageId) {
  return host().callStaticBool("isInstalled", "(Ljava/lang/String;)Z", {packageId});
}

void openAdUrl(const std::string& url) { host().callStaticVoid("openUrl", kVoidText, {url}); }

void sendScreen(const std::string& name) { host().callStaticVoid("sendView", kVoidText, {name}); }

void showGoodAd() { host().callStaticVoid("goodAdShowInter", kVoidNoArgs, {}); }

void showAdMobInter() { host().callStaticVoid("adMobShowInter", kVoidNoArgs, {}); }

// --- Share reward -------------------------------------------------------------------------------

void snsCallBack() {
  engine::log("sns callback");
  // Both changes come before the one save, so that it covers them together.
  DataManager* data = DataManager::getInstance();
  data->addMiniFeverItem();
  data->setSnsItemTime();
  data->save();
}

// --- Icon and interstitial network --------------------------------------------------------------

void initNendAdIcon() {
  AdNetwork& ads = adNetwork();
  ads.createIconLoader(settings::NEND_ICON_API_KEY, settings::NEND_ICON_SPOT_ID);
  // A window height of 960 puts the view at (5, 850).
  ads.createIconView(engine::Vec2(5, screenMetrics().windowHeight - 110));
  ads.loadIcon();
}

void showNendAdIcon() { adNetwork().showIconView(); }
void hiddenNendAdIcon() { adNetwork().hideIconView(); }

void initNendAdInter() { adNetwork().createInterstitial(settings::NEND_INTER_API_KEY, settings::NEND_INTER_SPOT_ID); }

void showNendAdInter() { adNetwork().showInterstitial(); }

// --- Inline-ad network --------------------------------------------------------------------------

void registerSpotInline(const std::string& publisherId, const std::string& mediaId, const std::string& spotId) {
  adNetwork().registerSpotInline(publisherId, mediaId, spotId);
}

void showImobileIcon() {
  auto& b = bridge();
  // The stored id decides: 0 creates the icon row with the default look, any other value makes the
  // existing view visible again.
  if (b.iconViewId == 0) {
    b.iconViewId = adNetwork().showInlineAd(kInlineIconType, settings::IMOBILE_ICON_SPOT_ID, engine::Vec2(0, 100),
                                            InlineIconParams{});
  } else {
    adNetwork().setInlineViewVisibility(b.iconViewId, true);
  }
}

// The id is kept after hiding, so the next show reuses the same view.
void hiddenImobileAdIcon() { adNetwork().setInlineViewVisibility(bridge().iconViewId, false); }

void showNendAdBanner() {
  auto& b = bridge();
  // Returning here skips the placement below, so a banner keeps its first position even if the
  // screen metrics change later.
  if (b.bannerViewId != 0) {
    adNetwork().setInlineViewVisibility(b.bannerViewId, true);
    return;
  }
  const ScreenMetrics screen = screenMetrics();
  float d = getDeviceDensity();
  if (d == 0) {
    // No density from the module: place the banner as if pixels were points rather than divide
    // by zero.
    engine::log("device density unknown; placing the banner at density 1");
    // Only the local value changes; the cache stays 0, so a density that becomes readable later
    // can still be picked up.
    d = 1;
  }
  // A frame of 1080 by 1920 pixels at density 3 is 360 by 640 points, giving x = 360 / 4 - 60 = 30
  // and y = 640 / 2 - 140 = 180. These are integer divisions, so remainders are dropped, and a
  // small frame can give negative coordinates.
  const int x = toPoints(screen.framePixels.width, d) / 4 - 60;
  const int y = toPoints(screen.framePixels.height, d) / 2 - 140;
  b.bannerViewId = adNetwork().showInlineAd(kInlineBannerType, settings::IMOBILE_BANNER_SPOT_ID,
                                            engine::Vec2(static_cast<float>(x), static_cast<float>(y)),
                                            std::nullopt);
}

void hiddenNendAdBanner() { adNetwork().setInlineViewVisibility(bridge().bannerViewId, false); }

void growthPush() {}

}  // namespace NativeLauncher
