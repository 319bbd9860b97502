// The game's font cut down to the characters its texts use, by HarfBuzz's subsetter: the glyphs
// of those characters (and what their layout reaches) with their outlines, hinting programs and
// metrics as they are, so that every label draws as it does with the whole font, from a file a
// few hundredths of its size. A collection (.ttc) gives its first face, the one labels use.
//
//   bake::FontSubset subset = bake::subsetFont("/usr/share/fonts/.../font.ttc", {U'钱', U'庄'});
//   if (!subset.error.empty()) ...; else write(subset.bytes);  // subset.missing: no glyph there
#pragma once

#include <set>
#include <string>
#include <vector>

namespace bake {

struct FontSubset {
  std::string bytes;              // the subset, an OpenType font file
  std::vector<char32_t> missing;  // characters asked for that the font has no glyph for
  std::string error;              // why no subset was made (then `bytes` is empty)
};

FontSubset subsetFont(const std::string& fontFile, const std::set<char32_t>& characters);

struct FontBakeSummary {
  std::size_t characters = 0;      // kept in the subset
  std::size_t bytes = 0;           // of the subset written
  std::vector<std::string> missing;  // a line for each character of a text the font cannot show
  std::vector<std::string> errors;
};

// Writes the subset of `fontFile` for every text of `textSources` (see gatherTextCharacters) as
// the game's font (GAME_FONT) under `outDir`; the file is left alone when it is the same already.
// A character the font lacks is a line of `missing` (a label shows the font's mark for a missing glyph there); the
// font is written all the same.
FontBakeSummary bakeGameFont(const std::string& outDir, const std::string& fontFile,
                             const std::vector<std::string>& textSources);

}  // namespace bake
