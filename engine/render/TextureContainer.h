// Our encrypted compressed texture container, the ".pvr.ccz" files of the atlases:
// a small header (magic "LOTX", version, width, height, payload sizes, CRC-32 of the plain
// pixel data), then PVR v3 RGBA8888 pixel data, zlib-compressed, encrypted with AES-128-CTR
// under the 128-bit texture key. A wrong key or a damaged file is reported, never drawn as noise.
#pragma once

#include "engine/render/Image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TextureContainer {
 public:
  using Key = std::array<std::uint32_t, 4>;

  // The key used by every later read, set in four 32-bit parts (index 0 to 3).
  static void setKeyPart(int index, std::uint32_t value);
  static Key key();

  // Encodes the picture under the given key.
  static std::string encode(const Image& image, const Key& key);
  // Decodes container bytes; nothing and a reason for a wrong key, a damaged or foreign file.
  static std::optional<Image> decode(std::string_view bytes, const Key& key, std::string* error = nullptr);
};

}  // namespace engine
