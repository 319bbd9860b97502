// The texture container's format, shared by its reader and writer (TextureContainer.cpp) and the
// platform's cipher and streams: OpenSSL, zlib and libwebp's encoder on the desktop
// (engine/platform/desktop/OpenSslTextureContainer.cpp), our own cipher and stb's streams in the
// browser build (engine/platform/web/WebTextureContainer.cpp). The layout is TextureContainer.cpp's.
#pragma once

#include "engine/base/Deflate.h"
#include "engine/render/Image.h"
#include "engine/render/TextureContainer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::texture_format {

inline constexpr char kMagic[4] = {'L', 'O', 'T', 'X'};
inline constexpr std::uint32_t kZlibPvr = 1;
inline constexpr std::uint32_t kWebpLossless = 2;
inline constexpr std::size_t kHeaderSize = 44;
inline constexpr std::size_t kIvSize = 16;
inline constexpr std::size_t kPvrHeaderSize = 52;
inline constexpr std::uint32_t kPvrVersion = 0x03525650;
// Channel names 'r','g','b','a' in the low four bytes, 8 bits each in the high four.
inline constexpr std::uint64_t kPvrRgba8888 = 0x0808080861626772ull;
// Largest side we accept, so a damaged header cannot ask for gigabytes.
inline constexpr std::uint32_t kMaxSide = 16384;
// Deflate's best ratio is 1032 to 1 (a 258-byte match in about two bits); a little room above it.
inline constexpr std::uint32_t kMaxInflation = 1040;

inline const char* const kWrongKey = "wrong texture key or damaged file";
inline const char* const kNotLosslessWebp = "texture data is not lossless WebP of the container's size";

inline void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline std::uint32_t get32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}
inline std::uint64_t get64(const char* p) { return get32(p) | (static_cast<std::uint64_t>(get32(p + 4)) << 32); }

inline std::array<unsigned char, 16> keyBytes(const TextureContainer::Key& key) {
  std::array<unsigned char, 16> bytes{};
  for (int part = 0; part < 4; ++part) {
    for (int i = 0; i < 4; ++i) bytes[part * 4 + i] = static_cast<unsigned char>((key[part] >> (24 - 8 * i)) & 0xFF);
  }
  return bytes;
}

inline std::uint32_t crc(const std::string& data) { return Deflate::crc32(data); }

inline void setError(std::string* error, const char* text) {
  if (error) *error = text;
}

// The header every version shares, read and checked against the file's length.
struct Header {
  std::uint32_t version = 0;
  std::uint32_t width = 0, height = 0;
  std::uint32_t payloadSize = 0, plainSize = 0, crc = 0;
  const char* iv = nullptr;
};

// The PVR v3 header the container's pixels must start with: RGBA8888, one plain surface of the
// container's own size.
inline bool isPvrRgba(const char* p, std::uint32_t width, std::uint32_t height) {
  return get32(p) == kPvrVersion && get64(p + 8) == kPvrRgba8888 && get32(p + 20) == 0 && get32(p + 24) == height &&
         get32(p + 28) == width && get32(p + 48) == 0;
}

// --- The platform's part --------------------------------------------------------------------

// AES-128-CTR is its own inverse: the same call encrypts and decrypts.
bool aesCtr(const TextureContainer::Key& key, const unsigned char* iv, std::string& data);
// Random bytes for a file's initial counter; false when the system gives none.
bool randomBytes(unsigned char* out, std::size_t size);
// The pixels of a version 1 file whose header readHeader has checked; nothing, and a reason, when
// the key is wrong or the file damaged.
std::optional<Image> decodeZlibPvr(std::string_view bytes, const Header& header, const TextureContainer::Key& key,
                                   std::string* error);
// The payload of the version this platform writes (TextureContainer::writtenVersion), before
// encryption, with the plain size and checksum its header gives.
std::optional<std::string> writtenPayload(const Image& image, std::uint32_t& plainSize, std::uint32_t& checksum);

}  // namespace engine::texture_format
