// A web page on screen. On the desktop the page opens in the user's browser (xdg-open, started
// directly with an argument vector, never through a shell). That happens only where the running
// platform can show windows outside the game (Director::canOpenOutsideWindows: the desktop
// platform on a real display); headless runs and tests never open anything, whatever the
// environment says, and the address is not written to the log (pages can be build settings).
// Tests and platforms can replace the opener.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class WebView : public Node {
 public:
  static WebView* create();
  bool init() override;

  void loadURL(const std::string& url);
  const std::string& getURL() const { return url_; }

  // Opens an address outside the game with the current opener; false when it could not.
  static bool openInBrowser(const std::string& url);
  using Opener = std::function<bool(const std::string& url)>;
  // Replaces the opener; an empty function restores the default.
  static void setOpener(Opener opener);
  // Starts a program with an argument vector, never through a shell; its pid, or -1. The caller
  // waits for it.
  static int spawnProcess(const std::vector<std::string>& argv);

 private:
  std::string url_;
};

}  // namespace engine
