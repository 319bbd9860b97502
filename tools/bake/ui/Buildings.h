// Parametric buildings: the player's office at its five levels and each debtor's place of
// business at its four office levels, drawn into any box (the same drawing serves the main
// screen, the shop list and the shop window).
#pragma once

#include "tools/bake/Canvas.h"

namespace bake::ui {

// The player's office at tap level 1-5 (index 0-4), drawn in a 600 x 520 box whose bottom row is
// the street; the reception counter stands at the bottom centre.
void playerOffice(Canvas& c, int level);
// The same as a dark silhouette with a question mark (not built yet).
void playerOfficeLocked(Canvas& c);

// A debtor's place (debtor 0-9) at office level 0-3, in a 250 x 213 box standing on the strip's
// pavement.
void debtorPlace(Canvas& c, int debtor, int level);
// The locked place, the same for every debtor.
void debtorPlaceLocked(Canvas& c);

}  // namespace bake::ui
