// Decoding and encoding pictures, always through memory: with SDL_image on the desktop, with
// stb_image and stb_image_write in the browser build.
#include "engine/render/Image.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#ifdef __EMSCRIPTEN__
// stb's implementations live in this one file; the texture container uses its zlib streams.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#else
#include <SDL.h>
#include <SDL_image.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
void initImageLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

#endif

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool looksLikePng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool looksLikeJpeg(std::string_view b) { return b.size() >= 3 && std::memcmp(b.data(), "\xFF\xD8\xFF", 3) == 0; }

#ifndef __EMSCRIPTEN__
// An SDL_RWops that writes into a growing string, so the encoders never touch the disk.
struct StringSink {
  std::string data;
  std::size_t pos = 0;
};

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<StringSink*>(rw->hidden.unknown.data1)->data.size()); }

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* s = static_cast<StringSink*>(rw->hidden.unknown.data1);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s->pos);
  else if (whence == RW_SEEK_END) base = static_cast<Sint64>(s->data.size());
  const Sint64 target = base + offset;
  if (target < 0) return SDL_SetError("seek before start");
  s->pos = static_cast<std::size_t>(target);
  return target;
}

size_t sinkRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
  auto* s = static_cast<StringSink*>(rw->hidden.unknown.data1);
  if (size == 0 || s->pos >= s->data.size()) return 0;
  const std::size_t n = std::min(count, (s->data.size() - s->pos) / size);
  std::memcpy(ptr, s->data.data() + s->pos, n * size);
  s->pos += n * size;
  return n;
}

size_t sinkWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
  auto* s = static_cast<StringSink*>(rw->hidden.unknown.data1);
  const std::size_t bytes = size * count;
  if (s->data.size() < s->pos + bytes) s->data.resize(s->pos + bytes);
  std::memcpy(s->data.data() + s->pos, ptr, bytes);
  s->pos += bytes;
  return count;
}

int sinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

SDL_RWops* makeSink(StringSink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = sinkSize;
  rw->seek = sinkSeek;
  rw->read = sinkRead;
  rw->write = sinkWrite;
  rw->close = sinkClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  return rw;
}

// A surface that views the picture's pixels (no copy); valid while the picture lives.
SDL_Surface* viewSurface(const Image& image) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height,
                                            32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}
#endif

std::string lowerExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

std::uint32_t bigEndian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<Image::DeclaredSize> pngSize(std::string_view b) {
  // Signature, then the first chunk, which must be IHDR: length 13, type, width, height.
  if (b.size() < 24 || bigEndian(b, 8, 4) != 13 || b.substr(12, 4) != "IHDR") return std::nullopt;
  return Image::DeclaredSize{bigEndian(b, 16, 4), bigEndian(b, 20, 4)};
}

std::optional<Image::DeclaredSize> jpegSize(std::string_view b) {
  std::size_t at = 2;  // past the start-of-image marker
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const unsigned char marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a segment
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    const std::uint32_t length = bigEndian(b, at + 2, 2);
    if (length < 2) return std::nullopt;
    // Start of frame, any kind but the define-table markers C4, C8 and CC: precision, height, width.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      return Image::DeclaredSize{bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2)};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Image::DeclaredSize> Image::declaredSize(std::string_view bytes) {
  if (looksLikePng(bytes)) return pngSize(bytes);
  if (looksLikeJpeg(bytes)) return jpegSize(bytes);
  return std::nullopt;
}

bool Image::declaresAtMost(std::string_view bytes, std::uint32_t maxSide, std::string* error) {
  const auto size = declaredSize(bytes);
  if (!size) {
    setError(error, "picture header cut short or damaged");
    return false;
  }
  if (size->width == 0 || size->height == 0 || size->width > maxSide || size->height > maxSide) {
    setError(error, "picture declares " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                        " pixels, more than " + std::to_string(maxSide) + " a side");
    return false;
  }
  return true;
}

std::optional<Image> Image::decode(std::string_view bytes, std::string* error, std::uint32_t maxSide) {
  if (!looksLikePng(bytes) && !looksLikeJpeg(bytes)) {
    setError(error, "not a PNG or JPEG picture");
    return std::nullopt;
  }
  if (!declaresAtMost(bytes, maxSide, error)) return std::nullopt;
#ifdef __EMSCRIPTEN__
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &channels, 4);
  if (!data) {
    setError(error, std::string("cannot decode picture: ") + stbi_failure_reason());
    return std::nullopt;
  }
  Image image(w, h);
  std::memcpy(image.pixels.data(), data, image.pixels.size());
  stbi_image_free(data);
  return image;
#else
  initImageLibrary();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    setError(error, SDL_GetError());
    return std::nullopt;
  }
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) {
    setError(error, std::string("cannot decode picture: ") + IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    setError(error, std::string("cannot convert picture: ") + SDL_GetError());
    return std::nullopt;
  }
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.pixel(0, y), src + static_cast<std::size_t>(y) * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
#endif
}

void Image::drawOver(const Image& src, int ox, int oy) {
  for (int y = 0; y < src.height; ++y) {
    const int dy = y + oy;
    if (dy < 0 || dy >= height) continue;
    for (int x = 0; x < src.width; ++x) {
      const int dx = x + ox;
      if (dx < 0 || dx >= width) continue;
      const std::uint8_t* s = src.pixel(x, y);
      if (s[3] == 0) continue;
      std::uint8_t* d = pixel(dx, dy);
      if (d[3] == 0) {  // over nothing: the pixel itself
        std::memcpy(d, s, 4);
        continue;
      }
      const float sa = s[3] / 255.0f;
      const float da = d[3] / 255.0f;
      const float oa = sa + da * (1 - sa);
      for (int ch = 0; ch < 3; ++ch) {
        const float v = (s[ch] * sa + d[ch] * da * (1 - sa)) / oa;
        d[ch] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      }
      d[3] = static_cast<std::uint8_t>(std::clamp(std::lround(oa * 255), 0L, 255L));
    }
  }
}

std::optional<Image> Image::loadFile(const std::string& name, std::string* error) {
  const auto bytes = FileUtils::getInstance().getContents(name);
  if (!bytes) {
    setError(error, "cannot read file");
    return std::nullopt;
  }
  return decode(*bytes, error);
}

#ifdef __EMSCRIPTEN__
namespace {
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
  if (!stbi_write_jpg_to_func(appendTo, &out, width, height, 4, pixels.data(), std::clamp(quality, 1, 100))) {
    log("cannot encode JPEG");
    return std::nullopt;
  }
  return out;
}
#else
namespace {
// Encodes the picture into memory with one of SDL_image's savers.
template <class Save>
std::optional<std::string> encodeWith(const Image& image, const char* format, Save save) {
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4)
    return std::nullopt;
  initImageLibrary();
  SDL_Surface* surface = viewSurface(image);
  if (!surface) return std::nullopt;
  StringSink sink;
  SDL_RWops* rw = makeSink(sink);
  const int rc = rw ? save(surface, rw) : -1;
  SDL_FreeSurface(surface);
  if (rc != 0) {
    log("cannot encode %s: %s", format, IMG_GetError());
    return std::nullopt;
  }
  return std::move(sink.data);
}
}  // namespace

std::optional<std::string> Image::encodePng() const {
  return encodeWith(*this, "PNG", [](SDL_Surface* surface, SDL_RWops* rw) { return IMG_SavePNG_RW(surface, rw, 1); });
}

std::optional<std::string> Image::encodeJpeg(int quality) const {
  return encodeWith(*this, "JPEG", [quality](SDL_Surface* surface, SDL_RWops* rw) {
    return IMG_SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100));
  });
}
#endif

bool Image::save(const std::string& path, int jpegQuality) const {
  const std::string ext = lowerExtension(path);
  std::optional<std::string> bytes;
  if (ext == ".png") {
    bytes = encodePng();
  } else if (ext == ".jpg" || ext == ".jpeg") {
    bytes = encodeJpeg(jpegQuality);
  } else {
    log("cannot save picture %s: only .png, .jpg and .jpeg are written", path.c_str());
    return false;
  }
  if (!bytes) {
    log("cannot save picture %s: encoding failed", path.c_str());
    return false;
  }
  if (!FileUtils::getInstance().writeFileAtomic(path, *bytes)) {
    log("cannot save picture %s: write failed", path.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
