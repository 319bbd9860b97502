// Entry of the UI and place art.
#include "tools/bake/ui/UiArt.h"

namespace bake {

void registerUiArt(Registry& registry) {
  ui::registerWidgets(registry);
  ui::registerBanners(registry);
  ui::registerPlaces(registry);
  ui::registerScreens(registry);
  ui::registerDigits(registry);
  ui::registerIcon(registry);
}

}  // namespace bake
