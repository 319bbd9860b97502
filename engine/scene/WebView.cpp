// Web pages: handed to the desktop's browser, or logged when there is no display.
#include "engine/scene/WebView.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"

#include <cstdlib>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

namespace {
WebView::Opener& customOpener() {
  static WebView::Opener opener;
  return opener;
}

bool looksLikeAddress(const std::string& url) {
  if (url.empty() || url.size() > 4096 || url[0] == '-') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

bool defaultOpen(const std::string& url) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* video = std::getenv("SDL_VIDEODRIVER");
  const bool headless = (video && std::string(video) == "dummy") || ((!display || !*display) && (!wayland || !*wayland));
  if (headless) {
    log("web view (no display): %s", url.c_str());
    return false;
  }
  char program[] = "xdg-open";
  std::string address = url;
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log("web view: could not start xdg-open for %s", url.c_str());
    return false;
  }
  // Never wait on the main thread: earlier openers are reaped here once they have finished.
  static std::vector<pid_t> started;
  started.push_back(pid);
  std::erase_if(started, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  return true;
}
}  // namespace

WebView* WebView::create() { return makeRef<WebView>(); }

bool WebView::init() {
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

void WebView::loadURL(const std::string& url) {
  url_ = url;
  openInBrowser(url);
}

bool WebView::openInBrowser(const std::string& url) {
  if (!looksLikeAddress(url)) {
    log("web view: refused address \"%s\"", url.c_str());
    return false;
  }
  if (auto& opener = customOpener()) return opener(url);
  return defaultOpen(url);
}

void WebView::setOpener(Opener opener) { customOpener() = std::move(opener); }

}  // namespace engine
