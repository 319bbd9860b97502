// zlib streams through zlib, on the desktop.
#include "engine/base/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace engine {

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

}  // namespace engine
