// Web pages in a browser page: a new tab of their own.
#include "engine/scene/WebViewOpener.h"

#include "engine/base/Log.h"

#include <emscripten.h>

namespace engine {

namespace {
// A new tab, cut off from the game's page; false when the browser refused it (a pop-up blocker).
EM_JS(int, lo_open_tab_for_view, (const char* url), {
  var w = window.open(UTF8ToString(url), '_blank');
  if (!w) return 0;
  try { w.opener = null; } catch (e) {}
  return 1;
});
}  // namespace

bool openOutside(const std::string& url) {
  if (lo_open_tab_for_view(url.c_str()) == 0) {
    log("web view: the browser refused to open a tab");
    return false;
  }
  return true;
}

}  // namespace engine
