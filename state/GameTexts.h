// The game's text tables (office descriptions, titles, the comments after a tap, the debtors'
// names, what each medal is for) and the texts of its data files: office names from
// "TapPoint.plist", the debtors' names and descriptions from "CharacterData.plist".
//
//   GameTexts::TITLE_NAME[2]          // "历战金融店"
//   GameTexts::getOfficeName(0)       // the first office's name, from its data file
#pragma once

#include <span>
#include <string>
#include <vector>

class GameTexts {
 public:
  // Descriptions of the player's office, by tap level - 1.
  static const char* const TAP_DESCRIPT[5];
  // Player titles, by title index.
  static const char* const TITLE_NAME[6];
  // Comment sets after a tap: a face frame and two comment lines. Sets 0-9 belong to the debtors,
  // set 10 is always available.
  static const char* const TAP_COMMENTS[11][3];
  // Debtor names, by debtor index: shown in the unlock and loan windows and in the shop.
  static const char* const DEBTOR_NAME[10];
  // What each medal is awarded for, by medal index.
  static const char* const ACHIVEMENT_TEXT[25];

  // Office name at tap level i + 1, from "TapPoint.plist".
  static std::string getOfficeName(int i);
  // Description of the office at tap level i + 1; empty (and logged) outside 0 to 4.
  static std::string getOfficeDescript(int i);
  // The comment sets of the debtors unlocked in `areaUnlockFlg` (a flag above 0) and the general
  // set, shuffled.
  static std::vector<std::vector<std::string>> getTapComment(std::span<const int, 10> areaUnlockFlg);
  // Entry k of the debtor's "Name" / "Descript" arrays in "CharacterData.plist".
  static std::string getCharaName(int area, int k);
  static std::string getCharaDescript(int area, int k);
};
