// The desktop's services: the desktop host opens store pages and shares in the browser, where the
// platform can show one; the ad networks are the launcher's own stand-in for the desktop.
#include "app/PlatformServices.h"

#include "bridge/DesktopHost.h"
#include "bridge/NativeLauncher.h"

#include <memory>

void installPlatformServices() { NativeLauncher::setHost(std::make_shared<DesktopHost>()); }
