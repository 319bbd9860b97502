// The host in a web browser: shares go to the browser's share sheet where it has one (Web Share),
// else to the Twitter, Facebook or LINE share address in a new tab; store pages and other
// addresses open in a new tab (http and https only); a rewarded share reports its completion
// back as the phone's host does (snsCallBack on the main thread). A browser page has no local
// notifications, no full-screen ad networks and no knowledge of installed apps: those calls are
// logged the first time and otherwise do nothing.
//
//   NativeLauncher::setHost(std::make_shared<WebHost>());   // the browser page (web build)
//
// The page's side (the share sheet, new tabs, the pixel ratio) sits behind WebHost::Page, so the
// decisions here are tested without a browser.
#pragma once

#include "bridge/NativeHost.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class WebHost : public NativeHost {
 public:
  // One share as the page carries it out.
  struct Share {
    std::string service;    // "twitter", "facebook" or "line"
    std::string text;       // the text shared ("" when only an address is)
    std::string url;        // the address shared ("" when only a text is)
    std::string imagePath;  // a picture file attached where the share sheet takes files, or ""
    std::string fallback;   // the service's share address, for a browser without a share sheet
    bool rewarded = false;  // completing it earns the share reward (shareCompleted)
    bool operator==(const Share&) const = default;
  };

  // What the host needs of the page.
  struct Page {
    std::function<void(const Share&)> share;
    std::function<void(const std::string& url)> openTab;
    std::function<float()> pixelRatio;
  };

  // The browser page the module runs in (web build only).
  WebHost();
  explicit WebHost(Page page);

  void callStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<NativeArg>& args) override;
  bool callStaticBool(const std::string& method, const std::string& signature,
                      const std::vector<NativeArg>& args) override;
  float getDeviceDensity() override;

  // The page's report that a rewarded share completed: the reward is handed to the main thread.
  static void shareCompleted();

  // The page of the browser the module runs in (web build only).
  static Page browserPage();

 private:
  void open(const std::string& url, bool logAddress);
  // Logs that `method` has nothing behind it in a browser, the first time only.
  void absent(const std::string& method, const char* what);

  Page page_;
  std::set<std::string> logged_;
};
