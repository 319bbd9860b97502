// Compressed test data made without holding it inflated: `times` copies of `piece`, deflated
// as one stream (zlib wrapping, or gzip with `gzip`), at zlib's fastest level unless told.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

inline std::string deflateRepeated(const std::string& piece, std::size_t times, bool gzip = false,
                                   int level = Z_BEST_SPEED) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> buffer(256 * 1024);
  std::string out;
  for (std::size_t i = 0; i < times; ++i) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = static_cast<uInt>(piece.size());
    const int flush = i + 1 == times ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

}  // namespace test_support
