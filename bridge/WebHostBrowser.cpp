// The browser page behind WebHost (web build only): the Web Share sheet or a new tab, and the
// report of a completed rewarded share back into the module.
#include "bridge/WebHost.h"

#include <emscripten.h>

// Called by the page when a rewarded share completed.
extern "C" EMSCRIPTEN_KEEPALIVE void lo_sns_callback() { WebHost::shareCompleted(); }

namespace {

// The page's side, in bridge/WebHostBrowser.js.
extern "C" {
void lo_install_tab_opener();
void lo_open_tab(const char* url);
void lo_share(const char* service, const char* text, const char* url, const char* image, const char* fallback, int rewarded);
double lo_pixel_ratio();
}

}  // namespace

WebHost::Page WebHost::browserPage() {
  lo_install_tab_opener();
  Page page;
  page.share = [](const Share& s) {
    lo_share(s.service.c_str(), s.text.c_str(), s.url.c_str(), s.imagePath.c_str(), s.fallback.c_str(),
             s.rewarded ? 1 : 0);
  };
  page.openTab = [](const std::string& url) { lo_open_tab(url.c_str()); };
  page.pixelRatio = [] { return static_cast<float>(lo_pixel_ratio()); };
  return page;
}

WebHost::WebHost() : WebHost(browserPage()) {}
