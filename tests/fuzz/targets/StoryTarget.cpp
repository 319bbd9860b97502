// A story episode file from outside: an array of lines, each a dictionary of a balloon, a
// character, a direction and words, read with the same look-ups the story player makes.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/Plist.h"

#include <string>
#include <string_view>

namespace fuzz {

int story(const std::uint8_t* data, std::size_t size) {
  const auto root = engine::Plist::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!root || !root->isArray()) return 0;
  for (const engine::Value& line : root->array()) {
    auto text = [&line](const char* key) {
      const engine::Value* v = line.find(key);
      return v ? v->asString() : std::string();
    };
    const engine::Value* direction = line.find("charaDirection");
    const bool mirrored = direction && direction->asInt() != 0;
    std::string words = text("words");
    // The two characters backslash and n mark a line break.
    for (std::size_t at = words.find("\\n"); at != std::string::npos; at = words.find("\\n", at + 1))
      words.replace(at, 2, "\n");
    const std::string balloon = text("balloon");
    const std::string chara = text("chara");
    if (mirrored && balloon.size() + chara.size() + words.size() == 0) continue;
  }
  return 0;
}

}  // namespace fuzz
