// The browser's stand-ins for the host activity's services, decided here; carried out by the page.
#include "bridge/WebHost.h"

#include "bridge/DesktopHost.h"
#include "bridge/NativeLauncher.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <cmath>

namespace {

// Null means either that there is no such argument or that it is an int. The pointer refers into
// args and is valid only as long as that vector.
const std::string* textArg(const std::vector<NativeArg>& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

constexpr const char* kTweetAddress = "https://twitter.com/intent/tweet?text=";
constexpr const char* kFacebookAddress = "https://www.facebook.com/sharer/sharer.php?u=";
constexpr const char* kLineAddress = "https://social-plugins.line.me/lineit/share?text=";
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

}  // namespace

WebHost::WebHost(Page page) : page_(std::move(page)) {}

void WebHost::shareCompleted() {
  // The reward changes game data, so it is queued for the main thread instead of running inside
  // the page's call.
  engine::MainThread::post([] { NativeLauncher::snsCallBack(); });
}

void WebHost::open(const std::string& url, bool logAddress) {
  // An empty result means the address was refused, and no tab is opened.
  const std::string address = DesktopHost::browserAddress(url);
  if (address.empty()) {
    engine::log("refused to open address: %s", logAddress ? url.c_str() : "(hidden)");
    return;
  }
  if (logAddress) engine::log("open %s", address.c_str());
  // Page functions may be left unset; calling an empty std::function would throw.
  if (page_.openTab) page_.openTab(address);
}

void WebHost::absent(const std::string& method, const char* what) {
  // Keyed by method name, so setting and cancelling a notification each get their own single line.
  if (!logged_.insert(method).second) return;
  engine::log("%s: %s in the browser (logged once)", method.c_str(), what);
}

void WebHost::callStaticVoid(const std::string& method, const std::string&, const std::vector<NativeArg>& args) {
  const std::string* first = textArg(args, 0);
  const std::string text = first ? *first : std::string();
  // The length test comes first because size() - 8 would wrap around for a shorter name.
  // openTweetDialogWithItem has 23 characters, so the comparison starts at 15.
  const bool rewarded = method.size() > 8 && method.compare(method.size() - 8, 8, "WithItem") == 0;
  Share share;
  if (method == "openTweetDialog" || method == "openTweetDialogWithItem") {
    const std::string* image = textArg(args, 1);
    // The values follow the field order of Share. The encoded address is only the fallback; the
    // share sheet gets the plain text.
    share = Share{"twitter", text, "", image ? *image : "", kTweetAddress + DesktopHost::urlEncode(text), rewarded};
  } else if (method == "openFacebookDialog" || method == "openFacebookDialogWithItem") {
    // The argument is the game's own store page, a build setting: it stays out of the log.
    share = Share{"facebook", "", text, "", kFacebookAddress + DesktopHost::urlEncode(text), rewarded};
  } else if (method == "openLineDialog") {
    // LINE has no WithItem variant, so its share is never rewarded.
    share = Share{"line", text, "", "", kLineAddress + DesktopHost::urlEncode(text), false};
  } else if (method == "openReview") {
    engine::log("open store page for review");
    open(kStorePage + DesktopHost::urlEncode(text), false);
    return;
  } else if (method == "openUrl") {
    open(text, true);
    return;
  } else if (method == "sendView") {
    engine::log("screen view: %s", text.c_str());
    return;
  } else if (method == "setLocalNotification" || method == "cancelLocalNotification") {
    absent(method, "no local notifications");
    return;
  } else if (method == "goodAdShowInter" || method == "adMobShowInter") {
    absent(method, "no ad network");
    return;
  } else {
    // Unknown methods are skipped silently, as NativeHost requires. Only the share branches reach
    // the code below.
    return;
  }
  engine::log("share to %s%s", share.service.c_str(), share.rewarded ? " (rewarded)" : "");
  if (page_.share) page_.share(share);
}

bool WebHost::callStaticBool(const std::string&, const std::string&, const std::vector<NativeArg>&) {
  // A page cannot see which apps the device has: none counts as installed.
  return false;
}

float WebHost::getDeviceDensity() {
  // A missing, zero or non-finite ratio becomes 1, so NativeLauncher always gets a value it can
  // cache from this host.
  const float ratio = page_.pixelRatio ? page_.pixelRatio() : 0.0f;
  return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0f;
}
