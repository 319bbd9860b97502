// A web page on screen. On the desktop the page opens in the user's browser (xdg-open, started
// directly with an argument vector, never through a shell); without a display (headless runs)
// the address is only written to the log. Tests and platforms can replace the opener.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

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

 private:
  std::string url_;
};

}  // namespace engine
