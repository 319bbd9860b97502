// The characters of every text the game can show, read from the files those texts are written
// in: the string literals of its C++ and JavaScript sources (comments and code left out), the
// whole text of its property lists (data tables, story episodes) and pages (their markup is
// ASCII, which the font keeps whole anyway). The baker keeps these characters, and only these,
// in the game's font; the tests check the baked font against the same gathering.
//
//   bake::TextCharacters texts = bake::gatherTextCharacters({"scenes", "assets"});
//   for (const auto& [c, where] : texts.where) ...  // where == "scenes/main/GameScene.cpp:41"
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

struct TextCharacters {
  std::map<char32_t, std::string> where;  // every character, with the file and line of its first use
  std::vector<std::string> errors;        // a source that cannot be read, text that is not UTF-8
};

// What every text may hold whatever it says: the printable ASCII characters (numbers, amounts,
// times, the save code, punctuation).
std::vector<char32_t> alwaysKeptCharacters();

// Adds the characters of the string literals of C-like source text: C++ ("...", u8"...",
// R"x(...)x"; '...' is a character and 1'000 a number), or JavaScript when `script` is set
// ('...' and `...` are strings too). Escapes \uXXXX, \UXXXXXXXX and \u{...} count as the
// characters they name; other escapes and control characters are no text to draw.
void addLiteralCharacters(std::string_view code, bool script, const std::string& file, TextCharacters& out);

// Adds every character of the text (control characters aside).
void addAllCharacters(std::string_view text, const std::string& file, TextCharacters& out);

// Reads each source, a file or a folder searched through (in name order), by the kind of its
// files: .cpp and .h by their literals, .js and .mjs as JavaScript, .plist, .html, .json and
// .webmanifest whole; other files are no texts. The always-kept characters are added too, as
// "(always kept)".
TextCharacters gatherTextCharacters(const std::vector<std::string>& sources);

}  // namespace bake
