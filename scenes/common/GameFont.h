// The font of every text on the game's screens: the baker writes it into the resources from the
// system's CJK font, cut down to the characters the game's texts hold (bake --font-subset). The
// application hands the same name to the engine as the labels' default.
#pragma once

inline constexpr const char* GAME_FONT = "fonts/game-text-subset.ttf";
