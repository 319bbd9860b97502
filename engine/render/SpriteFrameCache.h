// Atlas frames by name. An atlas is a frame list (property list) and its texture (a
// ".pvr.ccz" container, or a plain PNG). Frame list format:
//   <dict>
//     <key>frames</key> <dict> name -> <dict> x, y, width, height (integers, pixels in the
//                        texture, origin top-left); for a frame whose fully transparent border
//                        was cut away before packing also offsetX, offsetY (where the kept
//                        rectangle's top-left lies inside the original picture, pixels, origin
//                        top-left) and sourceWidth, sourceHeight (the original picture's size).
//                        Without them the frame is its whole picture; opaque (true) when
//                        every pixel of its rectangle has full alpha. </dict>
//     <key>metadata</key> <dict> textureFileName (string, beside the list), width, height </dict>
//   </dict>
//
// Textures on demand: a list can be known without its texture being decoded
// (addSpriteFramesWithFilesOnDemand); the texture is decoded when one of its frames is first
// asked for, or ahead of that by prepare, which also makes plain pictures ready (on worker
// threads; in a browser page on the main thread, a share of the work a step: an atlas's decode
// over several steps, its texture in a step of its own). A lookup never misses a frame its list holds: it waits
// for a preparation under way, or decodes the texture itself. removeUnusedTextures gives back
// what nothing shows; its frames come back, decoded again, when next asked for.
//
//   auto& cache = engine::SpriteFrameCache::getInstance();
//   cache.addSpriteFramesWithFilesOnDemand({"parts0.plist", "chara0.plist"});
//   cache.prepare({"parts0.plist", "main_bg/shop_bg.jpg"}, [] { /* show the screen */ });
//   auto* sprite = engine::Sprite::createWithSpriteFrameName("border.png");
//   ...
//   cache.removeUnusedTextures();  // after a screen change, or when memory is short
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
  bool opaque = false;  // every pixel of rect has full alpha: what it covers does not show
  bool isTrimmed() const { return size() != rect.size || offset.x != 0 || offset.y != 0; }
};
using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();

  // Reads the frame list and decodes its texture now. False (and a log line) when either cannot
  // be read. A list added later wins a frame name that an earlier one holds too.
  bool addSpriteFramesWithFile(const std::string& plistName);
  // Reads the frame lists, in order, and leaves their textures to be decoded when a frame of
  // theirs is first asked for or prepared. False when any cannot be read (each is logged). In the
  // mode that shows frames as they come (setPreparedAtOnce(false)) the lists are read in the steps
  // that follow, one a step, or all at once as soon as anything asks for a frame; preparations
  // asked for meanwhile start once they are read; it returns true then, and a list that cannot be
  // read is logged when its turn comes.
  bool addSpriteFramesWithFilesOnDemand(const std::vector<std::string>& plistNames);

  // Makes textures resident ahead of their use: those of frame lists (".plist", known here) and
  // of plain pictures (any other name, as TextureCache::addImage takes it). They are decoded on
  // worker threads, several at once (in a browser page, one a step on the main thread), the
  // first from the step after the next, so that the frame about to be drawn is not slowed down;
  // their textures are made on the main thread as they come in, during the director's steps.
  // `ready`, if given, then runs on the main thread during a step; at once when everything is
  // resident already, or always at once in the mode below. What cannot be read is logged.
  // What a preparation brought outlasts the next removeUnusedTextures, shown or not.
  void prepare(const std::vector<std::string>& names, std::function<void()> ready = nullptr);
  // When set (the default, and on headless runs), a preparation with `ready` makes what is
  // missing on the calling thread and runs `ready` before it returns, so that runs on a manual
  // clock go frame for frame alike. Platforms that show frames as they come clear it.
  void setPreparedAtOnce(bool atOnce) { preparedAtOnce_ = atOnce; }
  bool isPreparedAtOnce() const { return preparedAtOnce_; }
  // Whether the textures are made on the main thread, a share of the work a step (set by a
  // platform without threads, a browser page, at its start), instead of on worker threads (the
  // default).
  static void setDecodedInShares(bool inShares);
  static bool isDecodedInShares();
  // Adds what the background has made so far, without waiting, and runs the `ready` of the
  // preparations that are complete.
  void addReadyFrames();
  // Waits for every preparation and adds what it made.
  void finishLoading();
  // Whether preparations are still coming in.
  bool isLoading() const;

  // The frame of that name, its texture decoded now if it is not resident (waiting for the
  // preparation that is making it, if any); null and one log line when no list holds it.
  SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
  // Whether a list holds a frame of that name (its texture is made if need be).
  bool hasSpriteFrame(const std::string& name) const;
  // Whether the list's texture is resident now.
  bool isResident(const std::string& plistName) const;
  // Removes the frames that the given list added, and drops its texture from the texture cache
  // when no other loaded list uses it (sprites that still show a frame keep it alive).
  void removeSpriteFramesFromFile(const std::string& plistName);
  // Gives back the textures nothing shows: of every list none of whose frames is held outside
  // the cache (a sprite, an animation), and of plain pictures only the texture cache holds
  // (TextureCache::removeUnused), except what was prepared since the last call (the screen it
  // was made for may not be up yet). The lists stay known. Returns the bytes given back; logs a
  // line when there were any.
  std::size_t removeUnusedTextures();
  void removeAll();
  // Every frame name the known lists hold.
  std::vector<std::string> frameNames() const;

 private:
  // A frame list read, its texture resident or not.
  struct Atlas {
    std::string listPath;
    std::string texturePath;
    Value frames;                     // the list's "frames" dictionary
    std::vector<std::string> names;   // the frame names it holds
    bool resident = false;            // its frames are in frames_
    long order = 0;                   // when it was added: the later wins a shared name
  };
  struct Loading;
  struct Job;

  // Reads a frame list into an Atlas; false (and a log line) when it cannot be read.
  static bool readList(const std::string& plistName, const std::string& listPath, Atlas& atlas);
  // Reads a list now unless it is known; false when it cannot be read.
  bool readListNow(const std::string& plistName);
  // The lists left to read in the steps to come: all of them now (in order), then the
  // preparations that waited for them.
  void readPendingLists();
  void readListsInSteps();
  // Knows `atlas` under its name; the names it holds are now its own.
  void addList(const std::string& plistName, Atlas atlas);
  // Makes the atlas's texture resident and its frames known; false (logged) when it cannot.
  bool makeResident(const std::string& plistName);
  // Puts the frames of a list whose texture is in the texture cache into frames_.
  bool install(const std::string& plistName, Atlas& atlas);
  void uninstall(const std::string& plistName, Atlas& atlas);
  // The texture at `path`: from the texture cache, from a preparation (waited for), or decoded
  // now on this thread. Null and a log line when it cannot be read.
  TexturePtr textureAt(const std::string& path);
  void startWorkers();
  // Takes the next queued job and decodes it on the calling thread; false when there is none.
  static bool decodeNext(Loading& loading);
  // A share of the next job's decode on the main thread (isDecodedInShares); false when none is left.
  static bool decodeShare(Loading& loading);
  // The rest of a job's decode under way, now.
  static void finishDecoding(Loading& loading, Job& job);
  static void finishJob(Loading& loading, Job& job, std::optional<Image> picture, std::string error);
  // Whether a decoded job waits for its texture to be made.
  bool hasDecodedJob() const;
  // Consumes the finished jobs (or, with `wait`, every job), then runs the ready preparations.
  void addLoadedTextures(bool wait);
  void consume(Job& job);
  void stopLoading();

  std::shared_ptr<Loading> loading_;
  bool preparedAtOnce_ = true;
  std::vector<std::string> pendingLists_;  // known by name, read in the steps to come, in order
  struct PendingPreparation {
    std::vector<std::string> names;
    std::function<void()> ready;
  };
  std::vector<PendingPreparation> pendingPreparations_;  // asked for before the lists were read
  bool listStepPosted_ = false;
  struct Entry {
    SpriteFramePtr frame;
    std::string file;  // the frame list that added it
  };
  std::map<std::string, Entry> frames_;             // the frames of resident lists
  std::map<std::string, Atlas> lists_;              // every list known, by name
  std::map<std::string, std::string> ownerOf_;      // frame name -> the list it is taken from
  std::set<std::string> prepared_;                  // texture paths prepared since the last giving back
  long nextOrder_ = 0;
};

}  // namespace engine
