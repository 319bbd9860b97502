// The settings store over a property-list file.
#include "engine/base/KeyValueStore.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"

namespace engine {

// Keeps typed settings in an in-memory dictionary loaded from one property-list file. Setters and
// removals touch only memory, so a change reaches disk only through flush, and reload discards
// whatever was not flushed. The shared store takes its path once, on the first call, so the
// application's identity and writable folder must be set before then. It is never destroyed, and
// nothing flushes it at exit.
KeyValueStore& KeyValueStore::getInstance() {
  static KeyValueStore* store = new KeyValueStore(FileUtils::getInstance().getSettingsFile());
  return *store;
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) { reload(); }

void KeyValueStore::reload() {
  values_.clear();
  // The values are already cleared, so a missing or damaged file leaves an empty store and getters
  // return their callers' defaults.
  if (!FileUtils::getInstance().isFileExist(path_)) return;
  std::string error;
  auto v = Plist::readFile(path_, &error);
  if (!v || !v->isDictionary()) {
    log("settings: %s is damaged (%s); using defaults", path_.c_str(), v ? "root is not a dictionary" : error.c_str());
    return;
  }
  values_ = v->dict();
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  // The default covers only an absent key; a value stored as another type goes through asInt.
  return it == values_.end() ? defaultValue : it->second.asInt();
}

// Replaces any earlier value under the key, whatever its type.
void KeyValueStore::setIntegerForKey(const std::string& key, int value) { values_[key] = Value(value); }

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.asBool();
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { values_[key] = Value(value); }

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.asDouble();
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) { values_[key] = Value(value); }

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.asString();
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { values_[key] = Value(value); }

bool KeyValueStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::removeKey(const std::string& key) { values_.erase(key); }

bool KeyValueStore::flush() {
  // Writes the whole dictionary, so removed keys leave the file here; after a failure the values
  // stay in memory for another try.
  if (!Plist::writeFile(path_, Value(values_))) {
    log("settings: could not write %s", path_.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
