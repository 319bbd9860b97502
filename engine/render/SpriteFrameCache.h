// Atlas frames by name. An atlas is a frame list (property list) and its texture (a
// ".pvr.ccz" container, or a plain PNG). Frame list format:
//   <dict>
//     <key>frames</key> <dict> name -> <dict> x, y, width, height (integers, pixels in the
//                        texture, origin top-left); for a frame whose fully transparent border
//                        was cut away before packing also offsetX, offsetY (where the kept
//                        rectangle's top-left lies inside the original picture, pixels, origin
//                        top-left) and sourceWidth, sourceHeight (the original picture's size).
//                        Without them the frame is its whole picture. </dict>
//     <key>metadata</key> <dict> textureFileName (string, beside the list), width, height </dict>
//   </dict>
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct SpriteFrame {
  SpriteFrame() = default;
  SpriteFrame(std::string name_, TexturePtr texture_, Rect rect_, Size originalSize_ = Size(), Vec2 offset_ = Vec2())
      : name(std::move(name_)), texture(std::move(texture_)), rect(rect_), originalSize(originalSize_), offset(offset_) {}

  std::string name;
  TexturePtr texture;
  Rect rect;  // pixels in the texture, origin top-left
  // The whole picture before its transparent border was trimmed; empty means the same as rect.
  Size originalSize;
  Vec2 offset;  // top-left of rect inside the original picture, pixels, origin top-left
  // The picture's size as drawn: the original, untrimmed size.
  Size size() const { return originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size; }
  bool isTrimmed() const { return size() != rect.size || offset.x != 0 || offset.y != 0; }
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
