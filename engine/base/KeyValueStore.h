// The player's settings: a small key-value store kept as a property list in the settings folder
// (FileUtils::getSettingsFile), written atomically on flush.
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine {

class KeyValueStore {
 public:
  // The store of the application, "settings.plist" in the settings folder.
  static KeyValueStore& getInstance();

  // A store kept in the given file. The file is read now; a missing or damaged file gives an
  // empty store (a damaged one is logged).
  explicit KeyValueStore(std::string path);

  int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
  void setIntegerForKey(const std::string& key, int value);
  bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  void setBoolForKey(const std::string& key, bool value);
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
  void setDoubleForKey(const std::string& key, double value);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
  void setStringForKey(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;
  void removeKey(const std::string& key);

  // Writes the store to its file. False (and a log line) if it could not be written.
  bool flush();
  // Drops what is in memory and reads the file again.
  void reload();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Value::Dictionary values_;
};

}  // namespace engine
