// The record screen. For now it carries the medal tables, by medal index; the screen itself is
// built with the records.
#pragma once

class RecordScene {
 public:
  // Atlas frame of each medal's rim ("w_" in front names the large version).
  static const char* const MEDAL_FILENAME[25];
  // What each medal is awarded for.
  static const char* const ACHIVEMENT_TEXT[25];
};
