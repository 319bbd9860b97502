// Desktop stand-ins for the host activity's services.
#include "bridge/DesktopHost.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/WebView.h"

namespace {

// Carries out host calls by comparing the method name; the JNI signature is ignored and an unknown
// name does nothing. callStaticVoid reads its arguments by position, then keeps a notification in
// a map, writes to the log, or builds an address and hands it to open. There browserAddress yields
// a web address or an empty string, and only a non-empty one reaches the opener. An argument that
// is absent or of the other type reads as empty text or 0.
const std::string* textArg(const std::vector<NativeArg>& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

int intArg(const std::vector<NativeArg>& args, std::size_t i) {
  const int* v = i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
  return v ? *v : 0;
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

}  // namespace

DesktopHost::DesktopHost() : opener_([](const std::string& url) { engine::WebView::openInBrowser(url); }) {}

DesktopHost::DesktopHost(Opener opener) : opener_(std::move(opener)) {}

std::string DesktopHost::urlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Reading bytes as unsigned keeps those of multi-byte UTF-8 characters positive, so c >> 4 stays
  // within the 16 hex digits.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first: a space (0x20) becomes %20 and the byte 0xE3 becomes %E3.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string DesktopHost::browserAddress(const std::string& url) {
  // One control character anywhere, such as a newline, rejects the whole address.
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return {};
  }
  const std::string scheme = lower(url.substr(0, url.find(':') == std::string::npos ? 0 : url.find(':') + 1));
  if (scheme == "market:") {
    const std::string prefix = "market://details?id=";
    if (!startsWith(url, prefix.c_str())) return {};
    return kStorePage + url.substr(prefix.size());
  }
  if ((scheme == "http:" || scheme == "https:") && url.compare(scheme.size(), 2, "//") == 0 &&
      url.size() > scheme.size() + 2) {
    return url;
  }
  return {};
}

void DesktopHost::open(const std::string& url, bool logAddress) {
  const std::string address = browserAddress(url);
  if (address.empty()) {
    engine::log("refused to open address: %s", logAddress ? url.c_str() : "(hidden)");
    return;
  }
  if (logAddress) engine::log("open %s", address.c_str());
  opener_(address);
}

void DesktopHost::callStaticVoid(const std::string& method, const std::string&, const std::vector<NativeArg>& args) {
  const std::string* text = textArg(args, 0);
  const std::string message = text ? *text : std::string();
  if (method == "setLocalNotification") {
    const int seconds = intArg(args, 1);
    const int id = intArg(args, 2);
    // Keyed by id, so setting the same id again replaces the text and the due time. An entry stays
    // past its due time until it is cancelled.
    notifications_[id] = Notification{message, engine::Clock::current().now() + seconds};
    engine::logDebug("notification %d in %d s: %s", id, seconds, message.c_str());
  } else if (method == "cancelLocalNotification") {
    const int id = intArg(args, 0);
    notifications_.erase(id);
    engine::logDebug("notification %d cancelled", id);
  } else if (method == "openTweetDialog" || method == "openTweetDialogWithItem") {
    const std::string* image = textArg(args, 1);
    engine::log("share to Twitter (image %s)", image ? image->c_str() : "");
    open("https://twitter.com/intent/tweet?text=" + urlEncode(message), true);
  } else if (method == "openFacebookDialog" || method == "openFacebookDialogWithItem") {
    // The argument is the game's own store page, a build setting: open it without logging it.
    engine::log("share to Facebook");
    open("https://www.facebook.com/sharer/sharer.php?u=" + urlEncode(message), false);
  } else if (method == "openLineDialog") {
    engine::log("share to LINE");
    open("https://social-plugins.line.me/lineit/share?text=" + urlEncode(message), true);
  } else if (method == "openReview") {
    engine::log("open store page for review");
    open(kStorePage + urlEncode(message), false);
  } else if (method == "openUrl") {
    open(message, true);
  } else if (method == "sendView") {
    engine::logDebug("screen view: %s", message.c_str());
  } else if (method == "goodAdShowInter" || method == "adMobShowInter") {
    engine::log("%s: no ad network on the desktop", method.c_str());
  }
}

bool DesktopHost::callStaticBool(const std::string&, const std::string&, const std::vector<NativeArg>&) {
  return false;
}
