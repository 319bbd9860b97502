// Pictures in memory: what every platform shares (the header checks, drawing one picture over
// another, files); the decoders and encoders are the platform's (ImageCodec.h).
#include "engine/render/Image.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Turns picture bytes into pixels, blends and scales those pixels in place, and hands them back to
// an encoder. Input goes from loadFile to decode, which tests the signature, then the declared
// size through declaresAtMost, and only then calls decodePicture. The helpers here read header
// bytes alone. drawOver weighs colours by alpha itself, so it expects pictures that premultiply
// has not yet changed. Failure reasons go through setError, which lets a caller pass a null
// pointer when it wants none.
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool looksLikePng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool looksLikeJpeg(std::string_view b) { return b.size() >= 3 && std::memcmp(b.data(), "\xFF\xD8\xFF", 3) == 0; }

// A dot before the last slash belongs to a directory, so "shots.d/cover" gives "" while "a/B.PNG"
// gives ".png".
std::string lowerExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes past
  // 0x7F can be.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Does no bounds check: the caller must know that at + bytes lies within b. Two bytes 0x01 0x2C
// give 300; more than four would push the first ones out of v.
std::uint32_t bigEndian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<Image::DeclaredSize> pngSize(std::string_view b) {
  // Signature, then the first chunk, which must be IHDR: length 13, type, width, height.
  if (b.size() < 24 || bigEndian(b, 8, 4) != 13 || b.substr(12, 4) != "IHDR") return std::nullopt;
  // The size test covers both reads: width sits in bytes 16 to 19, height in 20 to 23.
  return Image::DeclaredSize{bigEndian(b, 16, 4), bigEndian(b, 20, 4)};
}

// Hops from segment to segment by their lengths until a start of frame turns up. The loop
// condition guarantees the marker and its two length bytes; the frame branch checks the rest
// itself.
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
    // The length counts its own two bytes, so less than 2 is damage.
    if (length < 2) return std::nullopt;
    // Start of frame, any kind but the define-table markers C4, C8 and CC: precision, height, width.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      // Height is stored before width, hence the swapped offsets.
      return Image::DeclaredSize{bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2)};
    }
    // The extra 2 is the marker, which the length leaves out: a segment at 2 with length 16 leads
    // to 20.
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
  // The limit is inclusive: with maxSide 16384 a side of 16384 passes and 16385 does not.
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
  return decodePicture(bytes, error);
}

void Image::premultiply() {
  if (premultiplied) return;
  premultiplied = true;
  // Widening before multiplying keeps the product out of int, and the smaller of the two sizes
  // keeps the loop inside a buffer shorter than width and height promise.
  const std::size_t end = std::min(pixels.size(), static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < end; i += 4) {
    const unsigned a = pixels[i + 3];
    if (a == 255) continue;
    // Adding 127 rounds to nearest: colour 3 at alpha 128 is (384 + 127) / 255 = 2, where plain
    // division would give 1.
    for (std::size_t c = 0; c < 3; ++c) pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * a + 127) / 255);
  }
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
      // Above zero here, since transparent source pixels were skipped, so the division below is
      // sound. Alpha 128 over alpha 128 gives about 0.752, stored as 192.
      const float oa = sa + da * (1 - sa);
      for (int ch = 0; ch < 3; ++ch) {
        // Dividing by oa turns the alpha-weighted sum back into straight colour.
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
