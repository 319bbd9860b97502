// Small pictures made in code for the drawing tests.
#pragma once

#include "engine/render/Image.h"

#include "support/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {

// Every pixel differs from its neighbours and alpha varies, so a lost row, a swapped channel or
// premultiplied colour shows up.
inline Image gradientPicture(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF);
      p[3] = static_cast<std::uint8_t>(64 + (x + y) % 192);
    }
  }
  return img;
}

inline Image solidPicture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.pixel(x, y);
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = a;
    }
  }
  return img;
}

// A valid PNG of w x h transparent pixels, made without holding them: all zeros compress about a
// thousand to one, so a picture of 4000 x 4000 (64 MB decoded) is some 60 KB of file. With
// `rowsStored` below h the pixel data ends early: the header still declares w x h. `level` is
// zlib's (the best packs 20,000 x 20,000 into 1.5 MB, slowly).
inline std::string blankPng(std::uint32_t w, std::uint32_t h, std::uint32_t rowsStored = UINT32_MAX,
                            int level = Z_BEST_SPEED) {
  const auto chunk = [](std::string& out, const char* type, const std::string& data) {
    const auto put32 = [&out](std::uint32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    put32(static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + data;
    out += typed;
    put32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  };
  std::string header;
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>((v >> shift) & 0xFF));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  // Each row: filter byte 0, then 4 * w zero bytes.
  const std::string row(1 + 4 * static_cast<std::size_t>(w), '\0');
  const std::string compressed = test_support::deflateRepeated(row, std::min(h, rowsStored), false, level);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", compressed);
  chunk(png, "IEND", "");
  return png;
}

// JPEG bytes of a small picture whose frame header is made to declare w x h.
inline std::string jpegDeclaring(std::uint16_t w, std::uint16_t h) {
  std::string jpeg = *gradientPicture(7, 4).encodeJpeg();
  auto frame = jpeg.find("\xFF\xC0", 2);
  if (frame == std::string::npos) frame = jpeg.find("\xFF\xC2", 2);
  if (frame == std::string::npos) return jpeg;
  jpeg[frame + 5] = static_cast<char>(h >> 8);
  jpeg[frame + 6] = static_cast<char>(h & 0xFF);
  jpeg[frame + 7] = static_cast<char>(w >> 8);
  jpeg[frame + 8] = static_cast<char>(w & 0xFF);
  return jpeg;
}

// A picture of noise, which no compression shrinks: its PNG is about 4 * w * h bytes.
inline Image noisePicture(int w, int h) {
  Image img(w, h);
  std::uint32_t state = 2463534242u;
  for (auto& byte : img.pixels) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<std::uint8_t>(state);
  }
  return img;
}

}  // namespace engine::testing
