// zlib streams through zlib on the desktop and through stb and FreeType's zlib in the browser build.
#include "engine/base/Deflate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>

#ifdef __EMSCRIPTEN__
// stb_image_write's deflate, compiled in Image.cpp.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLen, int* outLen, int quality);
// The inflater of FreeType's zlib, WebInflate.c.
extern "C" int engine_zlib_inflate(const unsigned char* in, unsigned int inSize, unsigned char* out,
                                   unsigned int capacity, unsigned long* written, unsigned int* left);
#else
#include <zlib.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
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
#else
std::optional<std::string> Deflate::compress(std::string_view plain) {
  if (plain.size() > UINT_MAX / 2) return std::nullopt;
  uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
  std::string out(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &packedSize, reinterpret_cast<const Bytef*>(plain.data()),
                static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION) != Z_OK)
    return std::nullopt;
  out.resize(packedSize);
  return out;
}

std::optional<std::string> Deflate::inflate(std::string_view packed, std::size_t size) {
  if (packed.size() > UINT_MAX || size >= UINT_MAX) return std::nullopt;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::unique_ptr<z_stream, decltype(&inflateEnd)> inflater(&z, inflateEnd);
  // One byte of room more than wanted: a stream that fills it is longer than it should be.
  std::string plain(size + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(plain.data());
  z.avail_out = static_cast<uInt>(plain.size());
  // The whole stream, its checksum included, and nothing after it.
  if (::inflate(&z, Z_FINISH) != Z_STREAM_END || z.avail_in != 0 || z.total_out != size) return std::nullopt;
  plain.resize(size);
  return plain;
}

std::uint32_t Deflate::crc32(std::string_view data) {
  uLong c = ::crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB a call.
  for (std::size_t done = 0; done < data.size();) {
    const std::size_t chunk = std::min<std::size_t>(data.size() - done, 1u << 30);
    c = ::crc32(c, reinterpret_cast<const Bytef*>(data.data() + done), static_cast<uInt>(chunk));
    done += chunk;
  }
  return static_cast<std::uint32_t>(c);
}
#endif

}  // namespace engine
