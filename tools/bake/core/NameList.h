// The list of every asset name the game loads (assets/AssetNames.txt): sections [frames],
// [talk], [files] and [sounds], one name a line, optionally followed by its agreed size "WxH";
// "#" starts a comment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

struct AssetName {
  std::string name;
  int width = 0, height = 0;  // 0 when no size is agreed
};

struct NameList {
  std::vector<AssetName> frames;  // atlases loaded at launch
  std::vector<AssetName> talk;    // the story player's atlases
  std::vector<AssetName> files;
  std::vector<AssetName> sounds;

  // Parses the text. Nothing (and `error` names the line) for an unknown section, a name outside
  // any section, a malformed size or a name listed twice.
  static std::optional<NameList> parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace bake
