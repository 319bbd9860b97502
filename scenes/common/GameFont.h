// The font of every text on the game's screens, baked into the resources from the system's CJK
// font. The application hands the same name to the engine as the labels' default.
#pragma once

inline constexpr const char* GAME_FONT = "fonts/DShirkg5.ttc";
