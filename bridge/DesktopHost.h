// The host on the desktop: notifications are kept and logged, store pages, shares and ad
// addresses open in the user's browser (only http and https, never through a shell), screen
// views and full-screen ads are logged, and no other app counts as installed.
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

  // With openInBrowser false (headless runs, tests) addresses are only logged.
  explicit DesktopHost(bool openInBrowser);
  explicit DesktopHost(Opener opener);
  // Opens the browser unless LOAN_OFFICE_HEADLESS is set (to anything but "0") or there is no
  // display to show it on.
  static std::shared_ptr<DesktopHost> fromEnvironment();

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
  // Starts a program with an argument vector, no shell; returns its pid, or -1.
  static int spawnProcess(const std::vector<std::string>& argv);

 private:
  void open(const std::string& url, bool logAddress);

  Opener opener_;
  std::map<int, Notification> notifications_;
};
