// zlib streams and the CRC-32 of zlib and PNG, for data kept or sent compressed: zlib itself on
// the desktop; in the browser build (which has no zlib) stb's compressor and the inflater of
// FreeType's zlib sources, which reads a stream by the same rule as the desktop
// (engine/platform/desktop/ZlibDeflate.cpp, engine/platform/web/WebDeflate.cpp).
//
//   const auto packed = engine::Deflate::compress(text);
//   const auto again = engine::Deflate::inflate(*packed, text.size());   // == text
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Deflate {
 public:
  // The zlib stream of `plain`, at the best compression; nothing when it cannot be made.
  static std::optional<std::string> compress(std::string_view plain);
  // `packed` inflated, when it is a zlib stream that inflates to exactly `size` bytes; nothing
  // when it is damaged, ends short or goes on past `size` (at most `size` bytes are ever held,
  // so a stream made to inflate to gigabytes costs no more than a right one).
  static std::optional<std::string> inflate(std::string_view packed, std::size_t size);
  // The CRC-32 of zlib, PNG and gzip.
  static std::uint32_t crc32(std::string_view data);
};

}  // namespace engine
