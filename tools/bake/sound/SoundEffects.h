// The game's sound effects, each synthesised from oscillators, noise and envelopes: mono,
// 44.1 kHz, short, peaks at -3 dBFS.
#pragma once

#include "tools/bake/Registry.h"

namespace bake::sfx {

Sound click();          // a soft wooden tick for every button
Sound coin();           // two bright notes of a coin, for each collecting tap
Sound knock();          // a knuckle on a wooden door
Sound errorBuzz();      // two low buzzes: not enough money
Sound registerRing();   // a cash register's clack and bell: a purchase
Sound successJingle();  // a rising fanfare for a won cut-in
Sound failureJingle();  // a sagging "wah wah wah waah" for a lost one

}  // namespace bake::sfx
