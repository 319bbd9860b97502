// Property-list files: read and written through the platform's parser and writer
// (engine/platform/desktop/PugixmlPlist.cpp, engine/platform/web/WebPlist.cpp).
#include "engine/base/Plist.h"

#include "engine/base/FileUtils.h"

namespace engine {

std::optional<Value> Plist::readFile(const std::string& name, std::string* error) {
  const auto contents = FileUtils::getInstance().getContents(name);
  // A missing file is reported here; when the text is there, parse gets the same pointer and gives
  // its own reason.
  if (!contents) {
    if (error) *error = "cannot read " + name;
    return std::nullopt;
  }
  return parse(*contents, error);
}

bool Plist::writeFile(const std::string& path, const Value& value) {
  return FileUtils::getInstance().writeFileAtomic(path, serialize(value));
}

Value::Dictionary Plist::readDictionary(const std::string& name) {
  auto v = readFile(name);
  // An unreadable file, a malformed one and a root that is no dictionary all come back as an empty
  // dictionary.
  if (!v || !v->isDictionary()) return {};
  return v->dict();
}

}  // namespace engine
