// The save file "data.plist" in the writable folder and its backup copy "data.plist.bak": writing
// them (by a thread of their own for the game's state), reading them and choosing between them,
// keeping damaged copies aside and removing what interrupted saves left behind. DataManager's
// save(), load(), replaceSave() and the other save functions it documents are done here; the
// keys and their ranges are SaveFormat's.
#pragma once

#include "engine/base/Value.h"

#include <cstdint>
#include <string>

class DataManager;

class SaveFile {
 public:
  // Paths of the save file and of its backup copy.
  static std::string savePath();
  static std::string backupPath();

  // Every saved key of `state` with the value of its field, and the file's text for a save at
  // `endTime`.
  static engine::Value::Dictionary dictionary(const DataManager& state);
  static std::string text(const DataManager& state, std::int64_t endTime);
  // Reads the save file text `xml` over `state` when every key it holds is one the game can hold;
  // false, with the reason in `problem`, otherwise (`state` then untouched).
  static bool readText(const std::string& xml, DataManager& state, std::string* problem);

  // As DataManager::save(), load(), waitForSaves() and replaceSave() describe.
  static void save(DataManager& state);
  static void waitForSaves();
  static void load(DataManager& state);
  static bool replace(DataManager& state, const std::string& xml, std::string* keptAs, std::string* problem);

 private:
  // What the save numbered `number`, made at `time`, came to: logged, and the failure recorded.
  static void finishSave(DataManager& state, std::uint64_t number, std::int64_t time, const std::string& path,
                         bool written);
};
