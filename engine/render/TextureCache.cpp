// Textures by file name, made once by the current renderer.
#include "engine/render/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureContainer.h"

#include <atomic>

namespace engine {

namespace {

// Whether the renderer keeps textures premultiplied: read by the workers that decode.
std::atomic<bool> premultipliedDecodes{false};

bool endsWith(const std::string& s, const std::string& tail) {
  // The length is tested first because the subtraction would wrap round for a name shorter than
  // the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TextureCache& TextureCache::getInstance() {
  static TextureCache* cache = new TextureCache;  // never destroyed: textures may outlive main
  return *cache;
}

void TextureCache::setRenderer(Renderer* renderer) {
  if (renderer == renderer_) return;
  // Textures belong to the renderer that made them.
  textures_.clear();
  renderer_ = renderer;
  premultipliedDecodes = renderer && renderer->wantsPremultiplied();
}

void TextureCache::readyForRenderer(Image& image) {
  if (premultipliedDecodes) image.premultiply();
}

// The resolved path is the key, so two names that lead to one file share a texture. A failure is
// not remembered: the next call reads the file again.
TexturePtr TextureCache::addImage(const std::string& name) {
  const std::string path = FileUtils::getInstance().fullPathForFilename(name);
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  std::string error;
  const std::optional<Image> image = decodeFile(path, &error);
  if (!image) {
    log("cannot load texture %s: %s", name.c_str(), error.c_str());
    return nullptr;
  }
  return addImage(*image, path);
}

std::optional<Image> TextureCache::decodeFile(const std::string& path, std::string* error) {
  const auto bytes = FileUtils::getInstance().getContents(path);
  if (!bytes) {
    if (error) *error = "file not found";
    return std::nullopt;
  }
  std::optional<Image> image = endsWith(path, ".pvr.ccz") ? TextureContainer::decode(*bytes, TextureContainer::key(), error)
                                                          : Image::decode(*bytes, error);
  if (image) readyForRenderer(*image);
  return image;
}

TexturePtr TextureCache::addImage(const Image& image, const std::string& key) {
  if (!renderer_) {
    // Nothing installed a real renderer (a test, a tool): textures still know their size.
    static NullRenderer fallback;
    log("no renderer installed: textures are made by the null renderer");
    renderer_ = &fallback;
  }
  TexturePtr texture = renderer_->createTexture(image);
  if (!texture) {
    log("cannot create texture %s", key.c_str());
    return nullptr;
  }
  // A picture with no transparent pixel (a background, a photograph) is drawn without blending;
  // the search stops at the first transparent one, which an atlas has in its first corner.
  bool opaque = true;
  for (std::size_t i = 3; opaque && i < image.pixels.size(); i += 4) opaque = image.pixels[i] == 255;
  texture->setOpaque(opaque);
  textures_[key] = texture;
  return texture;
}

TexturePtr TextureCache::get(const std::string& key) const {
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  // Pictures from memory sit under the key as given, files under their full path, so both forms
  // are tried.
  if (auto it = textures_.find(FileUtils::getInstance().fullPathForFilename(key)); it != textures_.end()) return it->second;
  return nullptr;
}

void TextureCache::remove(const std::string& key) {
  if (textures_.erase(key) == 0) textures_.erase(FileUtils::getInstance().fullPathForFilename(key));
}

int TextureCache::removeUnused(const std::set<std::string>& keep) {
  int removed = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.use_count() == 1 && !keep.count(it->first)) {
      it = textures_.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

void TextureCache::removeAll() { textures_.clear(); }

}  // namespace engine
