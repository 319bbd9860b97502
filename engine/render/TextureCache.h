// Textures of plain image files by path, and the renderer every texture is made by.
#pragma once

#include "engine/render/Renderer.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace engine {

class TextureCache {
 public:
  static TextureCache& getInstance();

  // The renderer textures are created with; set by the platform before the first texture.
  void setRenderer(Renderer* renderer);
  Renderer* renderer() const { return renderer_; }

  // The texture of an image file (PNG or JPEG, the name resolved through the search paths),
  // loaded once. Null and a log line when it cannot be read.
  TexturePtr addImage(const std::string& name);
  // Reads and decodes an image file or texture container at a full path; safe on any thread.
  // Nothing, and the reason in `error`, when it cannot. Made ready for the renderer (see
  // readyForRenderer).
  static std::optional<Image> decodeFile(const std::string& path, std::string* error);
  // Premultiplies a decoded picture when the renderer keeps textures so; safe on any thread.
  static void readyForRenderer(Image& image);
  // A texture made from a picture in memory, kept under `key`.
  TexturePtr addImage(const Image& image, const std::string& key);
  TexturePtr get(const std::string& key) const;
  void remove(const std::string& key);
  // Drops the textures that only this cache holds (nothing draws them), but those under the keys
  // in `keep`; they are made again when next asked for. Returns how many went.
  int removeUnused(const std::set<std::string>& keep = {});
  void removeAll();

 private:
  Renderer* renderer_ = nullptr;
  std::map<std::string, TexturePtr> textures_;
};

}  // namespace engine
