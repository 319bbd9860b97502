// Parser of the asset names list.
#include "tools/bake/core/NameList.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace bake {

// Reads the text line by line, cutting comments, and adds each name to the list that the latest
// section heading selected. The first bad line ends the parse through `fail`, so no partial list
// is returned; blank and comment lines still count towards the reported number.
std::optional<NameList> NameList::parse(std::string_view text, std::string* error) {
  NameList list;
  std::vector<AssetName>* section = nullptr;
  std::set<std::string> seen;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) -> std::optional<NameList> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string name, size, extra;
    if (!(words >> name)) continue;
    if (name.front() == '[') {
      if (name == "[frames]") section = &list.frames;
      else if (name == "[talk]") section = &list.talk;
      else if (name == "[files]") section = &list.files;
      else if (name == "[sounds]") section = &list.sounds;
      else return fail("unknown section " + name);
      continue;
    }
    if (!section) return fail(name + " is outside any section");
    AssetName entry{name};
    if (words >> size) {
      char x = 0, tail = 0;
      // Exactly three conversions must succeed: "64x32" gives 3, "64" gives 1, and "64x32px" gives
      // 4 because `tail` catches the leftover.
      if (std::sscanf(size.c_str(), "%d%c%d%c", &entry.width, &x, &entry.height, &tail) != 3 || x != 'x' ||
          entry.width <= 0 || entry.height <= 0)
        return fail("size \"" + size + "\" of " + name + " is not WxH");
    }
    if (words >> extra) return fail("unexpected \"" + extra + "\" after " + name);
    // One set serves all sections, so a name in both [frames] and [files] is refused.
    if (!seen.insert(name).second) return fail(name + " is listed twice");
    section->push_back(entry);
  }
  return list;
}

}  // namespace bake
