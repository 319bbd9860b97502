// Our encrypted compressed texture container, the ".pvr.ccz" files of the atlases: a small header
// (magic "LOTX", version, width, height, payload sizes, CRC-32), then the pixels, compressed and
// encrypted with AES-128-CTR under the 128-bit texture key. Version 2, written now, holds the
// RGBA8888 pixels as a WebP lossless stream (about 40 % smaller than zlib for our flat-coloured
// art, whose repeats lie farther apart than zlib's 32 KB window reaches); version 1, still read,
// holds PVR v3 RGBA8888 pixel data, zlib-compressed. A wrong key or a damaged file is reported,
// never drawn as noise.
//
//   const std::string bytes = engine::TextureContainer::encode(picture, key);
//   auto again = engine::TextureContainer::decode(bytes, key);        // == picture
//
//   engine::TextureContainer::Decoding decoding(bytes, key);         // a slice at a time
//   while (!decoding.advance(32 * 1024)) { /* the next frame */ }
//   auto picture = decoding.take(&error);
#pragma once

#include "engine/render/Image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TextureContainer {
 public:
  using Key = std::array<std::uint32_t, 4>;

  // The version encode writes (the browser build, which has no WebP encoder, writes version 1).
  static std::uint32_t writtenVersion();

  // The key used by every later read, set in four 32-bit parts (index 0 to 3).
  static void setKeyPart(int index, std::uint32_t value);
  static Key key();

  // Encodes the picture under the given key; empty (and a log line) when it cannot.
  static std::string encode(const Image& image, const Key& key);
  // Decodes container bytes; nothing and a reason for a wrong key, a damaged or foreign file.
  static std::optional<Image> decode(std::string_view bytes, const Key& key, std::string* error = nullptr);

  // A decode spread over calls, each doing a bounded share of the work: the first checks the
  // header and decrypts and checks the payload, each later one decodes up to `budget` more bytes
  // of the compressed stream (a version 1 file is decoded whole by the second). It gives the same
  // picture, or refuses the same files with the same reasons, as decode.
  class Decoding {
   public:
    Decoding(std::string bytes, const Key& key);
    ~Decoding();
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    // Does the next share; true once the decode is finished, with a picture or refused.
    bool advance(std::size_t budget);
    bool finished() const;
    // The picture, once finished; nothing (and the reason) for a refused file.
    std::optional<Image> take(std::string* error = nullptr);

   private:
    struct State;
    std::unique_ptr<State> state_;
  };
};

}  // namespace engine
