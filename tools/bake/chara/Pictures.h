// Every character picture of the game, each a function of who is shown and how. Sizes are in
// design points (1 point = 1 pixel of the baked picture).
#pragma once

#include "engine/render/Image.h"
#include "tools/bake/chara/Look.h"

namespace bake::chara {

// Side of a window portrait: it stands on a line 150 points above the window's centre, so it has
// to stay low enough for the window's top edge.
inline constexpr int kPortraitSize = 160;
// Portrait of debtor `index` (0 .. 9) at office level 1 .. 4; `veiled`: a dark silhouette with
// a "?" instead. kPortraitSize x kPortraitSize.
engine::Image debtorPortrait(int index, int level, bool veiled);
// Walking strip character, full body facing left, walking frame 0 / 1. 90 x 120.
engine::Image stripCharacter(int index, int frame);
// Small figure walking up to the desk, seen from behind, frame 0 / 1. 70 x 100.
engine::Image deskWalker(int index, int frame);
// Face for the comment strip and the door event: debtor 0 .. 9 pleading, 10 the boss. 200 x 200.
engine::Image face(int index);
// Speaker of the story player, turned left toward the balloon. 180 x 240.
engine::Image speaker(const Look& look, Mood mood, bool propRaised = false);
// Shop row: the debtor at office levels 1 .. 4 side by side, or all four veiled. 620 x 150.
engine::Image shopRow(int index, bool veiled);
// Cover lying on a shop row, hiding cells from `firstHidden` (0 .. 3) to the end, in style 1 or 2.
engine::Image shopCover(int firstHidden, int style);

// The rival thug: standing (pose 0), walking right (1, 2) and taunting (3, 4). 200 x 260.
engine::Image intruder(int pose);
engine::Image car();        // 360 x 200, driving to the left
engine::Image carEffect();  // 260 x 260

enum class BalloonKind { Speech, Shout, Thought };
// Story balloon on the left edge with its tail to the right. 460 x 190.
engine::Image balloon(BalloonKind kind);

}  // namespace bake::chara
