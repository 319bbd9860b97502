// The game's three background loops, stereo 44.1 kHz, each a whole number of bars that loops
// without a seam: the office theme, the intruder's alarm and the fever rush.
#pragma once

#include "tools/bake/Registry.h"

namespace bake::music {

Sound mainTheme();        // light and bouncy: swung marimba over oom-pah bass, 120 BPM, 8 bars
Sound impedimentTheme();  // tense: pulsing minor strings and a driving bass, 140 BPM, 8 bars
Sound feverTheme();       // fast: four-on-the-floor with arpeggios, 168 BPM, 16 bars

}  // namespace bake::music
