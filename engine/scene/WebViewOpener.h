// How a platform shows a web page outside the game, behind WebView's default opener: the
// desktop's browser through xdg-open (engine/platform/desktop/XdgOpen.cpp), a new tab in a
// browser page (engine/platform/web/WebTab.cpp).
#pragma once

#include <string>

namespace engine {

// Opens `url`, an address WebView has already checked; false, with a log line, when it cannot.
bool openOutside(const std::string& url);

}  // namespace engine
