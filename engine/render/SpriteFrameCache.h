// Atlas frames by name. An atlas is a frame list (property list) and its texture (a
// ".pvr.ccz" container, or a plain PNG). Frame list format:
//   <dict>
//     <key>frames</key> <dict> name -> <dict> x, y, width, height (integers, pixels in the
//                        texture, origin top-left) </dict>
//     <key>metadata</key> <dict> textureFileName (string, beside the list), width, height </dict>
//   </dict>
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SpriteFrame {
  std::string name;
  TexturePtr texture;
  Rect rect;  // pixels in the texture, origin top-left
  Size size() const { return rect.size; }
};
using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();

  // Loads the frame list and its texture. False (and a log line) when either cannot be read.
  bool addSpriteFramesWithFile(const std::string& plistName);
  // The frame of that name; null and one log line when it is not loaded.
  SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
  bool hasSpriteFrame(const std::string& name) const;
  // Removes the frames that the given list added, and drops its texture from the texture cache
  // when no other loaded list uses it (sprites that still show a frame keep it alive).
  void removeSpriteFramesFromFile(const std::string& plistName);
  void removeAll();
  std::vector<std::string> frameNames() const;

 private:
  struct Entry {
    SpriteFramePtr frame;
    std::string file;  // the frame list that added it
  };
  std::map<std::string, Entry> frames_;
  std::map<std::string, std::vector<std::string>> framesByFile_;
  std::map<std::string, std::string> textureByFile_;  // frame list -> texture path
};

}  // namespace engine
