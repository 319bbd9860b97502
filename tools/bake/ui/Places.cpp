// The player offices, the debtor strips and their offices, the shop office pictures, shadows.
#include "tools/bake/ui/UiArt.h"

namespace bake::ui {

void registerPlaces(Registry&) {}

}  // namespace bake::ui
