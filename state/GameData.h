// The game's data files among the resources ("TapPoint.plist", "CharacterData.plist"), each read
// and parsed once and kept for the run.
//
//   const engine::Value* file = GameData::file("TapPoint.plist");
//   const engine::Value* points = file ? file->find("point") : nullptr;
#pragma once

#include "engine/base/Value.h"

class GameData {
 public:
  // The data file `name`, read and parsed the first time it is asked for (and again only if the
  // resource folders change). A missing or damaged file gives null and is logged at every
  // look-up, as the reason the answer is a default. Safe from any thread.
  static const engine::Value* file(const char* name);
};
