// zlib streams in the browser build, which has no zlib of its own: stb's deflate and FreeType's
// inflater.
#include "engine/base/Deflate.h"

#include <array>
#include <climits>
#include <cstdlib>

// stb_image_write's deflate, compiled in StbImage.cpp.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLen, int* outLen, int quality);
// The inflater of FreeType's zlib, WebInflate.c.
extern "C" int engine_zlib_inflate(const unsigned char* in, unsigned int inSize, unsigned char* out,
                                   unsigned int capacity, unsigned long* written, unsigned int* left);

namespace engine {

std::optional<std::string> Deflate::compress(std::string_view plain) {
  if (plain.size() > INT_MAX) return std::nullopt;
  int size = 0;
  unsigned char* packed = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(plain.data())),
                                             static_cast<int>(plain.size()), &size, 9);
  if (!packed) return std::nullopt;
  std::string out(reinterpret_cast<const char*>(packed), static_cast<std::size_t>(size));
  std::free(packed);
  return out;
}

std::optional<std::string> Deflate::inflate(std::string_view packed, std::size_t size) {
  if (packed.size() > UINT_MAX || size >= UINT_MAX) return std::nullopt;
  // One byte of room more than wanted: a stream that fills it is longer than it should be.
  std::string plain(size + 1, '\0');
  unsigned long written = 0;
  unsigned int left = 0;
  const int status = engine_zlib_inflate(reinterpret_cast<const unsigned char*>(packed.data()),
                                         static_cast<unsigned int>(packed.size()),
                                         reinterpret_cast<unsigned char*>(plain.data()),
                                         static_cast<unsigned int>(plain.size()), &written, &left);
  // The whole stream, its checksum included, and nothing after it: the desktop's rule.
  if (status != 0 || left != 0 || written != size) return std::nullopt;
  plain.resize(size);
  return plain;
}

std::uint32_t Deflate::crc32(std::string_view data) {
  // Eight bytes a step ("slicing by eight"): table k gives the CRC of a byte followed by k zero
  // bytes, so eight lookups replace eight dependent steps. Every atlas's pixels are checked at
  // the start, megabytes of them.
  static const auto tables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
      for (std::uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t n = data.size();
  for (; n >= 8; p += 8, n -= 8) {
    const std::uint32_t lo = c ^ (p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    const std::uint32_t hi = p[4] | p[5] << 8 | p[6] << 16 | static_cast<std::uint32_t>(p[7]) << 24;
    c = tables[7][lo & 0xFF] ^ tables[6][(lo >> 8) & 0xFF] ^ tables[5][(lo >> 16) & 0xFF] ^ tables[4][lo >> 24] ^
        tables[3][hi & 0xFF] ^ tables[2][(hi >> 8) & 0xFF] ^ tables[1][(hi >> 16) & 0xFF] ^ tables[0][hi >> 24];
  }
  for (; n > 0; ++p, --n) c = tables[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace engine
