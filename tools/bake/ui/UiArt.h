// The UI and place art modules, each adding its recipes; registerUiArt calls them all.
#pragma once

#include "tools/bake/Registry.h"

#include <string>

namespace bake::ui {

void registerWidgets(Registry& registry);     // windows, buttons, switches, marks, bars
void registerBanners(Registry& registry);     // cut-ins, medals, item icons, door pieces
void registerPlaces(Registry& registry);      // offices, debtor strips, shop offices, shadows
void registerScreens(Registry& registry);     // backgrounds, splash, opening text, share picture
void registerDigits(Registry& registry);      // glyph-grid digit images and captions
void registerIcon(Registry& registry);        // the application icon at every desktop size

// The margin picture "bleed/" + `name` of a background or floor named so (a file or a frame),
// drawn from `scene`: the picture as it is, or its scene without what is written on it (Bleed.cpp).
void addMargin(Registry& registry, const std::string& name, Drawer scene);

// The edge lengths, in pixels, the icon is drawn at: the desktop's hicolor sizes and the two a
// web app manifest asks for (192, 512).
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};
// The web page's maskable icon (the home screen cuts it to its own shape): its sizes, and the
// radius, as a share of the width, of the central circle every mask keeps.
inline constexpr int kMaskableIconSizes[] = {192, 512};
inline constexpr double kMaskableSafeRadius = 0.4;

}  // namespace bake::ui
