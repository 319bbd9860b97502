// A browser page's services: the share sheet or share addresses, new tabs, no ad networks.
#include "app/PlatformServices.h"

#include "bridge/NativeLauncher.h"
#include "bridge/NoAdNetwork.h"
#include "bridge/WebHost.h"

#include <memory>

void installPlatformServices() {
  NativeLauncher::setHost(std::make_shared<WebHost>());
  NativeLauncher::setAdNetwork(std::make_shared<NoAdNetwork>("in the browser"));
}
