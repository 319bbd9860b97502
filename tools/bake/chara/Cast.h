// Who is who: the one description of every person of the game, used for all their pictures.
#pragma once

#include "tools/bake/chara/Look.h"

namespace bake::chara {

inline constexpr int kDebtorCount = 10;

// Debtor 0 .. 9 (file numbers 01 .. 10).
const Look& debtorLook(int index);
const Look& bossLook();
const Look& newcomerLook();
const Look& intruderLook();

}  // namespace bake::chara
