// A decoded picture in memory: RGBA, 8 bits a channel, straight alpha, top row first.
// Decodes PNG and JPEG; writes PNG or JPEG chosen by the file extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* pixel(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* pixel(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }

  // Lays `src` over this picture with its top-left corner at (x, y), straight alpha on both
  // sides; what falls outside is dropped. A pixel laid over nothing is copied as it is.
  void drawOver(const Image& src, int x, int y);

  // Decodes PNG or JPEG bytes. Nothing (and a reason) when the bytes are not a picture.
  static std::optional<Image> decode(std::string_view bytes, std::string* error = nullptr);
  // Reads and decodes a file, the name resolved through the resource search paths.
  static std::optional<Image> loadFile(const std::string& name, std::string* error = nullptr);
  // Writes the picture, PNG for ".png", JPEG for ".jpg"/".jpeg" (case-insensitive); false for
  // any other extension or a failed write. The write is atomic.
  bool save(const std::string& path) const;
  // The picture encoded as PNG, or JPEG at the given quality.
  std::optional<std::string> encodePng() const;
  std::optional<std::string> encodeJpeg(int quality = 90) const;
};

}  // namespace engine
