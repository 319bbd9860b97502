// Property-list reading and writing in the browser build, which has no XML library: PlistText's.
#include "engine/base/Plist.h"

#include "engine/base/PlistText.h"

namespace engine {

std::optional<Value> Plist::parse(std::string_view xml, std::string* error) { return PlistText::parse(xml, error); }

std::string Plist::serialize(const Value& value) { return PlistText::serialize(value); }

}  // namespace engine
