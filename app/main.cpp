// loan-office: the game. Takes the engine's shared options (--headless, --seconds, --screenshot,
// --data-dir, --now, --play and the rest; --help lists them).
#include "app/AppDelegate.h"
#include "bridge/NativeLauncher.h"
#include "engine/platform/Platform.h"

#ifdef __EMSCRIPTEN__
#include "bridge/WebAdNetwork.h"
#include "bridge/WebHost.h"
#else
#include "bridge/DesktopHost.h"
#endif

#include <memory>

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // In a browser page: the share sheet or share addresses, new tabs, no ad networks.
  NativeLauncher::setHost(std::make_shared<WebHost>());
  NativeLauncher::setAdNetwork(std::make_shared<WebAdNetwork>());
#else
  // The desktop host opens store pages and shares in the browser, where the platform can show one.
  NativeLauncher::setHost(std::make_shared<DesktopHost>());
#endif
  // In a browser page main hands over to the page's frames without returning, so this lives on.
  AppDelegate app;
  return engine::runApplication(app, argc, argv);
}
