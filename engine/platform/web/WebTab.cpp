// Web pages in a browser page: a new tab of their own.
#include "engine/scene/WebViewOpener.h"

#include "engine/base/Log.h"

// A new tab, cut off from the game's page; 0 when the browser refused it (a pop-up blocker). In
// engine/platform/web/library.js.
extern "C" int lo_open_tab_for_view(const char* url);

namespace engine {

bool openOutside(const std::string& url) {
  if (lo_open_tab_for_view(url.c_str()) == 0) {
    log("web view: the browser refused to open a tab");
    return false;
  }
  return true;
}

}  // namespace engine
