// The font of every text on the game's screens: WenQuanYi Micro Hei as Debian's fonts-wqy-microhei
// installs it, and the baker's copy of it in the resources, cut down to the characters the game's
// texts hold (bake --font-subset), for a system without that package and for the web build. The
// application hands both to the engine: the labels' default font, and the system's file that
// stands in for it wherever it exists.
#pragma once

inline constexpr const char* GAME_FONT = "fonts/game-text-subset.ttf";
inline constexpr const char* GAME_SYSTEM_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
