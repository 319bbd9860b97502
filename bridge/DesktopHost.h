// The host on the desktop: notifications are kept and logged, store pages, shares and ad
// addresses open in the user's browser (only http and https, never through a shell) where the
// running platform can show it, screen views and full-screen ads are logged, and no other app
// counts as installed. A headless run never opens a browser, whatever the environment says.
#pragma once

#include "bridge/NativeHost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DesktopHost : public NativeHost {
 public:
  // Receives every address the host decides to open.
  using Opener = std::function<void(const std::string& url)>;

  struct Notification {
    std::string text;
    std::int64_t due = 0;  // epoch second
  };

  // Addresses go to engine::WebView::openInBrowser, which opens the browser only on the desktop
  // platform with a display (engine::Director::canOpenOutsideWindows).
  DesktopHost();
  // Addresses go to `opener` (tests).
  explicit DesktopHost(Opener opener);

  void callStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<NativeArg>& args) override;
  bool callStaticBool(const std::string& method, const std::string& signature,
                      const std::vector<NativeArg>& args) override;
  float getDeviceDensity() override { return 1.0f; }

  // Notifications waiting, by id.
  const std::map<int, Notification>& notifications() const { return notifications_; }

  // The address a host-side address becomes on the desktop ("market://details?id=X" is the web
  // store page), or empty when it must not be opened (anything but http and https).
  static std::string browserAddress(const std::string& url);
  // Percent-encodes text for a query value (UTF-8 bytes, unreserved characters kept).
  static std::string urlEncode(const std::string& text);

 private:
  void open(const std::string& url, bool logAddress);

  Opener opener_;
  std::map<int, Notification> notifications_;
};
