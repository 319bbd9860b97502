// A decoded picture in memory: RGBA, 8 bits a channel, straight alpha (or premultiplied, once
// made ready for a renderer that wants it so), top row first.
// Decodes PNG and JPEG; writes PNG or JPEG chosen by the file extension. A picture whose header
// declares a side past the limit is refused before any pixel is allocated.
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
  bool premultiplied = false;        // colour already multiplied by alpha (see premultiply)

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* pixel(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* pixel(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }

  // Lays `src` over this picture with its top-left corner at (x, y), straight alpha on both
  // sides; what falls outside is dropped. A pixel laid over nothing is copied as it is.
  void drawOver(const Image& src, int x, int y);
  // Multiplies every pixel's colour by its alpha (rounded), once: a second call does nothing.
  void premultiply();

  // Largest width or height decoded unless the caller asks for less: the atlases' own limit.
  static constexpr std::uint32_t kMaxSide = 16384;

  // The size a picture's header declares.
  struct DeclaredSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };
  // The width and height PNG or JPEG bytes declare, read from the header alone (PNG: IHDR; JPEG:
  // the first start-of-frame segment), without decoding. Nothing when the bytes are neither or
  // the header is cut short or damaged. Any decoder calls this before it allocates pixels.
  static std::optional<DeclaredSize> declaredSize(std::string_view bytes);
  // Whether the declared size is known and no side is 0 or past `maxSide`; false with a reason.
  static bool declaresAtMost(std::string_view bytes, std::uint32_t maxSide, std::string* error = nullptr);

  // Decodes PNG or JPEG bytes whose header declares no side past `maxSide`. Nothing (and a
  // reason) when the bytes are not a picture or declare a larger one.
  static std::optional<Image> decode(std::string_view bytes, std::string* error = nullptr,
                                     std::uint32_t maxSide = kMaxSide);
  // Reads and decodes a file, the name resolved through the resource search paths.
  static std::optional<Image> loadFile(const std::string& name, std::string* error = nullptr);
  // Writes the picture, PNG for ".png", JPEG at `jpegQuality` for ".jpg"/".jpeg"
  // (case-insensitive); false for any other extension or a failed write. The write is atomic.
  bool save(const std::string& path, int jpegQuality = 90) const;
  // The picture encoded as PNG, or JPEG at the given quality.
  std::optional<std::string> encodePng() const;
  std::optional<std::string> encodeJpeg(int quality = 90) const;
};

}  // namespace engine
