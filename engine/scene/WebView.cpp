// Web pages: handed to the desktop's browser (a new tab of the page's own in the browser build)
// where the platform can show it, else kept closed.
#include "engine/scene/WebView.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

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

#ifdef __EMSCRIPTEN__
// A new tab, cut off from the game's page; false when the browser refused it (a pop-up blocker).
EM_JS(int, lo_open_tab_for_view, (const char* url), {
  var w = window.open(UTF8ToString(url), '_blank');
  if (!w) return 0;
  try { w.opener = null; } catch (e) {}
  return 1;
});
#endif

bool defaultOpen(const std::string& url) {
  if (!Director::getInstance()->canOpenOutsideWindows()) {
    log("web view: no browser on this platform; the page stays closed");
    return false;
  }
#ifdef __EMSCRIPTEN__
  if (lo_open_tab_for_view(url.c_str()) == 0) {
    log("web view: the browser refused to open a tab");
    return false;
  }
  return true;
#else
  const int pid = WebView::spawnProcess({"xdg-open", url});
  if (pid < 0) {
    log("web view: could not start xdg-open");
    return false;
  }
  // Reap the launcher when it ends so it leaves no zombie behind; never wait on the main thread.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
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
    log("web view: refused an address that is empty, too long, or holds control characters");
    return false;
  }
  if (auto& opener = customOpener()) return opener(url);
  return defaultOpen(url);
}

void WebView::setOpener(Opener opener) { customOpener() = std::move(opener); }

int WebView::spawnProcess(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace engine
