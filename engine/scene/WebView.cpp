// Web pages: handed to the platform's browser (WebViewOpener.h) where the platform can show one,
// else kept closed.
#include "engine/scene/WebView.h"

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "engine/scene/WebViewOpener.h"

#include <spawn.h>

// Passes web addresses on to be opened outside the program. loadURL remembers the address,
// openInBrowser checks it and gives it to the opener that was set, or else to defaultOpen, which
// asks the stage first.
extern char** environ;

namespace engine {

namespace {
// Made on first use, so an opener can be set even during static initialisation.
WebView::Opener& customOpener() {
  static WebView::Opener opener;
  return opener;
}

bool looksLikeAddress(const std::string& url) {
  if (url.empty() || url.size() > 4096 || url[0] == '-') return false;
  // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and being
  // refused.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

bool defaultOpen(const std::string& url) {
  if (!Stage::get().canOpenOutsideWindows()) {
    log("web view: no browser on this platform; the page stays closed");
    return false;
  }
  return openOutside(url);
}
}  // namespace

WebView* WebView::create() { return makeRef<WebView>(); }

bool WebView::init() {
  setContentSize(Stage::get().getVisibleSize());
  return true;
}

void WebView::loadURL(const std::string& url) {
  url_ = url;
  openInBrowser(url);
}

bool WebView::openInBrowser(const std::string& url) {
  if (!looksLikeAddress(url)) {
    log("web view: refused an address that is empty, too long, or holds control characters");
    return false;
  }
  // An empty opener tests false, so setting one brings defaultOpen back.
  if (auto& opener = customOpener()) return opener(url);
  return defaultOpen(url);
}

void WebView::setOpener(Opener opener) { customOpener() = std::move(opener); }

int WebView::spawnProcess(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawnp finds the end of the arguments by this null; the other pointers borrow argv's
  // strings.
  args.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace engine
