// loan-office: the game. Takes the engine's shared options (--headless, --seconds, --screenshot,
// --data-dir, --now, --play and the rest; --help lists them).
#include "app/AppDelegate.h"
#include "bridge/DesktopHost.h"
#include "bridge/NativeLauncher.h"
#include "engine/platform/Platform.h"

#include <memory>

int main(int argc, char** argv) {
  // The desktop host opens store pages and shares in the browser, where the platform can show one.
  NativeLauncher::setHost(std::make_shared<DesktopHost>());
  AppDelegate app;
  return engine::runApplication(app, argc, argv);
}
