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
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"

#include <map>
#include <memory>
#include <optional>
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
  // Loads several frame lists in the background: their files are read and their textures
  // decoded on worker threads, several at once, from the step after the next one (so that the
  // frame drawn next is not slowed down by them) while the game goes on. Their frames are added
  // in the order given, as they come in (during the director's steps), and at the latest when a
  // frame is first asked for, which then starts and waits for what it needs. A list that cannot
  // be read is logged as addSpriteFramesWithFile logs it.
  void addSpriteFramesWithFilesInBackground(const std::vector<std::string>& plistNames);
  // Adds the frames of the background loads that are ready, in order, without waiting.
  void addReadyFrames();
  // Waits for every background load and adds its frames.
  void finishLoading();
  // Whether background loads are still coming in.
  bool isLoading() const { return loading_ != nullptr; }
  // The frame of that name; null and one log line when it is not loaded.
  SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
  bool hasSpriteFrame(const std::string& name) const;
  // Removes the frames that the given list added, and drops its texture from the texture cache
  // when no other loaded list uses it (sprites that still show a frame keep it alive).
  void removeSpriteFramesFromFile(const std::string& plistName);
  void removeAll();
  std::vector<std::string> frameNames() const;

 private:
  // A frame list read and its texture decoded, not yet added; what went wrong, if anything.
  struct Prepared {
    std::optional<Value> list;
    std::string texturePath;
    std::optional<Image> picture;
    std::string error;         // the log line for a list that cannot be read
    std::string textureError;  // why the texture cannot be read
  };
  struct Loading;
  // The part of a load that any thread may do.
  static Prepared prepare(const std::string& plistName, const std::string& listPath);
  static void decodeTexture(Prepared& prepared);
  // The part on the main thread: the texture and the frames.
  bool install(const std::string& plistName, Prepared prepared);
  void startWorkers();
  // Takes the next list no one has taken and prepares it on the calling thread; false when every
  // list is taken (or the loading was stopped).
  static bool prepareNext(Loading& loading);
  // Adds the loaded lists in order, up to the first not ready (or waiting for each).
  void addLoadedFrames(bool wait);
  void stopLoading();

  std::shared_ptr<Loading> loading_;
  struct Entry {
    SpriteFramePtr frame;
    std::string file;  // the frame list that added it
  };
  std::map<std::string, Entry> frames_;
  std::map<std::string, std::vector<std::string>> framesByFile_;
  std::map<std::string, std::string> textureByFile_;  // frame list -> texture path
};

}  // namespace engine
