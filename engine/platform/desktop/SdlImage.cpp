// Decoding and encoding pictures with SDL_image, always through memory, on the desktop.
#include "engine/render/ImageCodec.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

void initImageLibrary() {
  // Decoding and encoding both call this first; call_once makes the library start once even when
  // several threads arrive together.
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// An SDL_RWops that writes into a growing string, so the encoders never touch the disk.
struct StringSink {
  std::string data;
  // May lie beyond the end of data after a seek; a read there gives nothing and a write fills the
  // gap with zeros.
  std::size_t pos = 0;
};

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<StringSink*>(rw->hidden.unknown.data1)->data.size()); }

// RW_SEEK_SET keeps the base at 0. A target before the start returns -1 through SDL_SetError and
// leaves the position alone.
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
  // Only whole items are read: with 10 bytes left, size 4 and count 5, n is 2 and 8 bytes are
  // copied.
  const std::size_t n = std::min(count, (s->data.size() - s->pos) / size);
  std::memcpy(ptr, s->data.data() + s->pos, n * size);
  s->pos += n * size;
  return n;
}

size_t sinkWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
  auto* s = static_cast<StringSink*>(rw->hidden.unknown.data1);
  const std::size_t bytes = size * count;
  // Grows only when the write passes the end, so an encoder can seek back and patch earlier bytes.
  // With 100 bytes held, 4 bytes at position 0 keep the size at 100, while 4 at position 98 make
  // it 102.
  if (s->data.size() < s->pos + bytes) s->data.resize(s->pos + bytes);
  std::memcpy(s->data.data() + s->pos, ptr, bytes);
  s->pos += bytes;
  return count;
}

// Frees only the SDL_RWops; the StringSink belongs to the caller, who reads its data after the
// close.
int sinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// The stream keeps a bare pointer to `sink`, which must therefore outlive it and stay in place.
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
  // SDL takes a non-const pointer, though the savers only read through it. Freeing the surface
  // leaves the pixels alone, as SDL does not own them. RGBA32 means bytes in R, G, B, A order on
  // either endianness.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height,
                                            32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<Image> decodePicture(std::string_view bytes, std::string* error) {
  initImageLibrary();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    setError(error, SDL_GetError());
    return std::nullopt;
  }
  // The 1 hands the stream over: it is closed whether or not decoding succeeds.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) {
    setError(error, std::string("cannot decode picture: ") + IMG_GetError());
    return std::nullopt;
  }
  // Palette, RGB and other layouts all become four bytes a pixel, matching Image. The result is a
  // new surface, so the loaded one can go at once, even if the conversion failed.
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
    // Copied row by row because a surface's pitch may be larger than width * 4, while the
    // picture's rows are packed.
    std::memcpy(image.pixel(0, y), src + static_cast<std::size_t>(y) * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

namespace {
// Encodes the picture into memory with one of SDL_image's savers.
template <class Save>
std::optional<std::string> encodeWith(const Image& image, const char* format, Save save) {
  // The surface will read width * height * 4 bytes, so a shorter buffer is refused: a 2 x 2
  // picture needs 16.
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4)
    return std::nullopt;
  initImageLibrary();
  SDL_Surface* surface = viewSurface(image);
  if (!surface) return std::nullopt;
  StringSink sink;
  SDL_RWops* rw = makeSink(sink);
  // The savers passed in close the stream themselves, so it is not closed here. A stream that
  // could not be made counts as a failed save.
  const int rc = rw ? save(surface, rw) : -1;
  SDL_FreeSurface(surface);
  if (rc != 0) {
    log("cannot encode %s: %s", format, IMG_GetError());
    return std::nullopt;
  }
  // A member of a local is not moved implicitly on return; without std::move the encoded bytes
  // would be copied.
  return std::move(sink.data);
}
}  // namespace

std::optional<std::string> Image::encodePng() const {
  return encodeWith(*this, "PNG", [](SDL_Surface* surface, SDL_RWops* rw) { return IMG_SavePNG_RW(surface, rw, 1); });
}

std::optional<std::string> Image::encodeJpeg(int quality) const {
  return encodeWith(*this, "JPEG", [quality](SDL_Surface* surface, SDL_RWops* rw) {
    // Quality outside 1 to 100 is pulled to the nearest end: 0 becomes 1 and 150 becomes 100.
    return IMG_SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100));
  });
}

}  // namespace engine
