// The economy tool's command line: the player's numbers, where the report goes, and the help text
// that states the purchase policy and the screen rules the simulation models.
#pragma once

#include "tools/economy/PlayerProfile.h"

#include <string>
#include <vector>

struct EconomyOptions {
  enum class Outcome { Run, Help, Error };

  PlayerProfile player;
  std::string outDir = "build/economy";
  // The throw-away folder of the simulated save file; empty: a new temporary folder.
  std::string dataDir;

  // Reads the arguments (without the program name). On Error, `error` says what is wrong.
  static Outcome parse(const std::vector<std::string>& args, EconomyOptions& out, std::string& error);
  static std::string help();
};
