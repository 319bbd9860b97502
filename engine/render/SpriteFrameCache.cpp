// Atlas frames by name, loaded from frame lists.
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache* cache = new SpriteFrameCache;  // never destroyed
  return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
  if (framesByFile_.count(plistName)) return true;

  const std::string listPath = FileUtils::getInstance().fullPathForFilename(plistName);
  std::string error;
  const auto root = Plist::readFile(listPath, &error);
  if (!root || !root->isDictionary()) {
    log("cannot read sprite frame list %s: %s", plistName.c_str(), root ? "not a dictionary" : error.c_str());
    return false;
  }
  const Value* frames = root->find("frames");
  const Value* metadata = root->find("metadata");
  const Value* textureName = metadata ? metadata->find("textureFileName") : nullptr;
  if (!frames || !frames->isDictionary() || !textureName || !textureName->isString() ||
      textureName->asString().empty()) {
    log("cannot read sprite frame list %s: no frames or no textureFileName", plistName.c_str());
    return false;
  }

  const std::string texturePath = folderOf(listPath) + textureName->asString();
  TexturePtr texture = TextureCache::getInstance().addImage(texturePath);
  if (!texture) {
    log("cannot load atlas %s: its texture %s could not be read", plistName.c_str(), texturePath.c_str());
    return false;
  }

  textureByFile_[plistName] = texturePath;
  std::vector<std::string>& names = framesByFile_[plistName];
  for (const auto& [name, entry] : frames->dict()) {
    auto field = [&entry = entry](const char* key) {  // clang 14 cannot capture a structured binding by name
      const Value* v = entry.find(key);
      return v ? v->asInt() : -1;
    };
    const int x = field("x"), y = field("y"), w = field("width"), h = field("height");
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texture->pixelWidth() || y + h > texture->pixelHeight()) {
      log("sprite frame %s in %s skipped: rectangle %d,%d %dx%d is not inside the %dx%d texture", name.c_str(),
          plistName.c_str(), x, y, w, h, texture->pixelWidth(), texture->pixelHeight());
      continue;
    }
    // The trim: where the kept rectangle lies in the original picture. Absent keys mean untrimmed;
    // a trim that does not hold the rectangle is ignored so the frame still shows its pixels.
    const bool hasTrim = entry.find("sourceWidth") || entry.find("sourceHeight");
    int ox = entry.find("offsetX") ? field("offsetX") : 0, oy = entry.find("offsetY") ? field("offsetY") : 0;
    int sw = hasTrim ? field("sourceWidth") : w, sh = hasTrim ? field("sourceHeight") : h;
    if (ox < 0 || oy < 0 || ox + w > sw || oy + h > sh) {
      log("sprite frame %s in %s: trim %d,%d in %dx%d does not hold its %dx%d rectangle, shown untrimmed",
          name.c_str(), plistName.c_str(), ox, oy, sw, sh, w, h);
      ox = oy = 0;
      sw = w;
      sh = h;
    }
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = name;
    frame->texture = texture;
    frame->rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    frame->originalSize = Size(static_cast<float>(sw), static_cast<float>(sh));
    frame->offset = Vec2(static_cast<float>(ox), static_cast<float>(oy));
    frames_[name] = Entry{std::move(frame), plistName};
    names.push_back(name);
  }
  return true;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  if (auto it = frames_.find(name); it != frames_.end()) return it->second.frame;
  log("sprite frame not found: %s", name.c_str());
  return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
  auto it = framesByFile_.find(plistName);
  if (it == framesByFile_.end()) return;
  for (const auto& name : it->second) {
    // A later list may have replaced a frame of the same name; that one stays.
    auto frame = frames_.find(name);
    if (frame != frames_.end() && frame->second.file == plistName) frames_.erase(frame);
  }
  framesByFile_.erase(it);
  const std::string texturePath = textureByFile_[plistName];
  textureByFile_.erase(plistName);
  for (const auto& entry : textureByFile_)
    if (entry.second == texturePath) return;
  TextureCache::getInstance().remove(texturePath);
}

void SpriteFrameCache::removeAll() {
  frames_.clear();
  framesByFile_.clear();
  for (const auto& entry : textureByFile_) TextureCache::getInstance().remove(entry.second);
  textureByFile_.clear();
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
  std::vector<std::string> names;
  names.reserve(frames_.size());
  for (const auto& entry : frames_) names.push_back(entry.first);
  return names;
}

}  // namespace engine
