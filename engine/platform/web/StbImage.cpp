// Decoding and encoding pictures with stb_image and stb_image_write, always through memory, in
// the browser build.
#include "engine/render/ImageCodec.h"

#include "engine/base/Log.h"

// stb's implementations live in this one file; the texture container and the zlib streams use
// its zlib streams.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Turns PNG or JPEG bytes into four-channel pixels and back. Decoding copies stb's buffer into an
// Image and reports a failure through an optional string. Both encoders first check that the
// pixels cover the stated size, then collect stb's output in one string through a callback.
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<Image> decodePicture(std::string_view bytes, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the picture holds; `channels` only tells what the file had.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &channels, 4);
  if (!data) {
    setError(error, std::string("cannot decode picture: ") + stbi_failure_reason());
    return std::nullopt;
  }
  Image image(w, h);
  // The length is the Image's own, so Image(w, h) must hold no more than stb's w * h * 4 bytes: 24
  // for 2 by 3.
  std::memcpy(image.pixels.data(), data, image.pixels.size());
  stbi_image_free(data);
  return image;
}

namespace {
// stb may deliver one picture in several pieces, so each is added to the end.
void appendTo(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
bool encodable(const Image& image) {
  return !image.empty() && image.pixels.size() >= static_cast<std::size_t>(image.width) * image.height * 4;
}
}  // namespace

std::optional<std::string> Image::encodePng() const {
  if (!encodable(*this)) return std::nullopt;
  std::string out;
  if (!stbi_write_png_to_func(appendTo, &out, width, height, 4, pixels.data(), width * 4)) {
    log("cannot encode PNG");
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> Image::encodeJpeg(int quality) const {
  if (!encodable(*this)) return std::nullopt;
  std::string out;
  // A quality of 0 becomes 1 and 250 becomes 100. JPEG has no alpha, so the fourth channel is
  // dropped.
  if (!stbi_write_jpg_to_func(appendTo, &out, width, height, 4, pixels.data(), std::clamp(quality, 1, 100))) {
    log("cannot encode JPEG");
    return std::nullopt;
  }
  return out;
}

}  // namespace engine
