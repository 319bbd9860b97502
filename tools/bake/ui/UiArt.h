// The UI and place art modules, each adding its recipes; registerUiArt calls them all.
#pragma once

#include "tools/bake/Registry.h"

namespace bake::ui {

void registerWidgets(Registry& registry);     // windows, buttons, switches, marks, bars
void registerBanners(Registry& registry);     // cut-ins, medals, item icons, door pieces
void registerPlaces(Registry& registry);      // offices, debtor strips, shop offices, shadows
void registerScreens(Registry& registry);     // backgrounds, splash, opening text, share picture
void registerDigits(Registry& registry);      // glyph-grid digit images and captions

}  // namespace bake::ui
