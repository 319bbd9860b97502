// The game's one door to the platform: notifications, sharing, the store, addresses, installed-app
// checks, screen tracking and advertisements, plus the host's share-reward callback. Every call
// goes through the installed NativeHost and AdNetwork; results are never waited for. Main thread
// only, except that the host's callback may arrive on any thread before it is posted over.
#pragma once

#include "bridge/AdNetwork.h"
#include "bridge/NativeHost.h"
#include "engine/base/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace NativeLauncher {

// Local notifications.
void setLocalNotification(const std::string& text, int seconds, int id);
void cancelLocalNotification(int id);

// Sharing. Twitter gets the text and image; Facebook gets the app's store page instead of both;
// LINE gets the text only. The WithItem variants are the ones that earn the share reward.
void openTweetDialog(const std::string& text, const std::string& imagePath);
void openTweetDialogWithItem(const std::string& text, const std::string& imagePath);
void openFacebookDialog(const std::string& text, const std::string& imagePath);
void openFacebookDialogWithItem(const std::string& text, const std::string& imagePath);
void openLineDialog(const std::string& text, const std::string& imagePath);

// The store page of the given package (the review reward passes the game's own).
void showReview(const std::string& packageId);
// Whether the app with this package id is installed; false when the host cannot tell.
bool isInstalled(const std::string& packageId);
// Opens an address outside the game (cross-promotion taps).
void openAdUrl(const std::string& url);
// Screen-view tracking.
void sendScreen(const std::string& name);

// Full-screen ads of the two host-side networks.
void showGoodAd();
void showAdMobInter();

// The reward for a completed share: one more x3 boost item, the share time, a save.
void snsCallBack();

// Icon and interstitial network.
void initNendAdIcon();
void showNendAdIcon();
void hiddenNendAdIcon();
void initNendAdInter();
void showNendAdInter();

// Inline-ad network: announce a spot, the icon row on the loading scene, and the banner of the
// exit window. The first show creates the ad; later shows only make its view visible again.
void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                        const std::string& spotId);
void showImobileIcon();
void hiddenImobileAdIcon();
void showNendAdBanner();
void hiddenNendAdBanner();

// Push-service hook; nothing to do.
void growthPush();

// --- Wiring -------------------------------------------------------------------------------------

// The host and ad network in use. Until set, a logging desktop host (which opens nothing) and a
// logging ad network are used. Passing null restores those.
void setHost(std::shared_ptr<NativeHost> host);
void setAdNetwork(std::shared_ptr<AdNetwork> network);
NativeHost& host();
AdNetwork& adNetwork();

// What the ad placement needs to know of the screen: the view's frame in pixels and the window
// height in points. Unless another source is set, the director's frame size and design height.
struct ScreenMetrics {
  engine::Size framePixels{640, 1136};
  float windowHeight = 1136;
};
void setScreenMetricsSource(std::function<ScreenMetrics()> source);

// The screen density from the inline-ad module, asked of the host until it answers a usable
// value, which is then kept for the rest of the run. 0 while unknown.
float getDeviceDensity();

// The cached values: density (0 until read) and the inline view ids (0 until first shown).
float cachedDeviceDensity();
int imobileIconViewId();
int imobileBannerViewId();
// Forgets the cached values, as at process start (a new host, tests).
void resetCachedValues();

}  // namespace NativeLauncher
