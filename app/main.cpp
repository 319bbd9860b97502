// loan-office: the game. Takes the engine's shared options (--headless, --seconds, --screenshot,
// --data-dir, --now, --play and the rest; --help lists them).
#include "app/AppDelegate.h"
#include "app/PlatformServices.h"
#include "engine/platform/Platform.h"

int main(int argc, char** argv) {
  installPlatformServices();
  // In a browser page main hands over to the page's frames without returning, so this lives on.
  AppDelegate app;
  return engine::runApplication(app, argc, argv);
}
