// The save as a line of text a player can carry to another device (or keep as a backup): the
// save file's text, compressed, in a text-safe alphabet, behind a version mark and guarded by a
// checksum. Reading a code checks it whole before anything is taken from it.
//
// A code: "LO1-" followed by the unpadded base64url (A-Z a-z 0-9 - _) of
//   u32 size    bytes of the save file's text (big-endian), at most MAX_TEXT
//   zlib        that text as one zlib stream
//   u32 CRC-32  of the bytes before it (big-endian)
// Blanks and line breaks anywhere in a pasted code are ignored.
//
//   const std::string code = SaveCode::make(*DataManager::getInstance());
//   SaveCode::Reading r = SaveCode::read(code);
//   if (r.problem == SaveCode::Problem::None) DataManager::getInstance()->replaceSave(r.text, ...);
#pragma once

#include "state/DataManager.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class SaveCode {
 public:
  // The version mark of the codes this game writes.
  static constexpr const char* PREFIX = "LO1-";
  // Largest save file text a code may hold: a real one is a few kilobytes.
  static constexpr std::size_t MAX_TEXT = 1 << 20;
  // Longest text read as a code at all (its blanks included).
  static constexpr std::size_t MAX_CODE = 2 << 20;

  enum class Problem {
    None,
    Empty,         // nothing but blanks
    NotACode,      // no version mark of ours
    OtherVersion,  // the mark of another version of the game
    Damaged,       // changed, cut short or too large: the checksum, the stream or the size
    Unusable,      // whole, but its save is not one the game can load
  };

  struct Reading {
    Problem problem = Problem::None;
    std::string reason;                // for the log: what exactly is wrong
    std::string text;                  // the save file's text
    std::optional<DataManager> state;  // what a launch would load from it
  };

  // The code of the save that `state` would write now.
  static std::string make(const DataManager& state);
  // The code of a save file's text.
  static std::string fromText(std::string_view text);
  // Reads a code: its save, or the problem found first.
  static Reading read(std::string_view code);
  // What the player is told of a problem, in the game's words.
  static const char* message(Problem problem);
  // The problem's name as written here ("None", "Damaged"...), for logs and tables of cases.
  static const char* name(Problem problem);
};
