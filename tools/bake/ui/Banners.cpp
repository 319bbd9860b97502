// Cut-in banners, medals, item icons, stamps and the door event pieces.
#include "tools/bake/ui/UiArt.h"

namespace bake::ui {

void registerBanners(Registry&) {}

}  // namespace bake::ui
