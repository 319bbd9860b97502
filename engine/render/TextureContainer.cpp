// The encrypted texture container of the atlases.
//
// File layout (all integers little-endian):
//   0  "LOTX"                     magic
//   4  u32 version (1)
//   8  u32 width, u32 height      pixels
//  16  u32 payload size           bytes after the header
//  20  u32 plain size             bytes of the PVR data once inflated
//  24  u32 CRC-32 of the PVR data
//  28  16 bytes                   AES-CTR initial counter, random per file
//  44  payload                    AES-128-CTR(zlib(PVR v3 RGBA8888))
#include "engine/render/TextureContainer.h"

#include "engine/base/Deflate.h"
#include "engine/base/Log.h"

#ifdef __EMSCRIPTEN__
// The browser build has neither OpenSSL nor zlib: the cipher is ours, the streams are stb's.
#include "engine/render/Aes128Ctr.h"

#include <stb_image.h>
#include <unistd.h>

#include <climits>
#else
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {

namespace {

constexpr char kMagic[4] = {'L', 'O', 'T', 'X'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kIvSize = 16;
constexpr std::size_t kPvrHeaderSize = 52;
constexpr std::uint32_t kPvrVersion = 0x03525650;
// Channel names 'r','g','b','a' in the low four bytes, 8 bits each in the high four.
constexpr std::uint64_t kPvrRgba8888 = 0x0808080861626772ull;
// Largest side we accept, so a damaged header cannot ask for gigabytes.
constexpr std::uint32_t kMaxSide = 16384;
// Deflate's best ratio is 1032 to 1 (a 258-byte match in about two bits); a little room above it.
constexpr std::uint32_t kMaxInflation = 1040;

const char* const kWrongKey = "wrong texture key or damaged file";

std::mutex& keyMutex() {
  static std::mutex m;
  return m;
}
TextureContainer::Key& keyStorage() {
  static TextureContainer::Key k{};
  return k;
}

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::uint32_t get32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}
std::uint64_t get64(const char* p) { return get32(p) | (static_cast<std::uint64_t>(get32(p + 4)) << 32); }

std::array<unsigned char, 16> keyBytes(const TextureContainer::Key& key) {
  std::array<unsigned char, 16> bytes{};
  for (int part = 0; part < 4; ++part) {
    for (int i = 0; i < 4; ++i) bytes[part * 4 + i] = static_cast<unsigned char>((key[part] >> (24 - 8 * i)) & 0xFF);
  }
  return bytes;
}

// AES-128-CTR is its own inverse: the same call encrypts and decrypts.
#ifdef __EMSCRIPTEN__
bool aesCtr(const TextureContainer::Key& key, const unsigned char* iv, std::string& data) {
  Aes128Ctr::Block counter;
  std::memcpy(counter.data(), iv, counter.size());
  Aes128Ctr cipher(keyBytes(key), counter);
  cipher.apply(reinterpret_cast<std::uint8_t*>(data.data()), data.size());
  return true;
}

bool randomBytes(unsigned char* out, std::size_t size) { return ::getentropy(out, size) == 0; }
#else
bool aesCtr(const TextureContainer::Key& key, const unsigned char* iv, std::string& data) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) return false;
  const auto k = keyBytes(key);
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, k.data(), iv) != 1) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const int chunk = static_cast<int>(std::min<std::size_t>(data.size() - done, 1 << 30));
    int outLen = 0;
    auto* p = reinterpret_cast<unsigned char*>(data.data() + done);
    if (EVP_EncryptUpdate(ctx.get(), p, &outLen, p, chunk) != 1 || outLen != chunk) return false;
    done += static_cast<std::size_t>(chunk);
  }
  int tail = 0;
  unsigned char scratch[32];
  return EVP_EncryptFinal_ex(ctx.get(), scratch, &tail) == 1;
}

bool randomBytes(unsigned char* out, std::size_t size) { return RAND_bytes(out, static_cast<int>(size)) == 1; }
#endif

std::uint32_t crc(const std::string& data) { return Deflate::crc32(data); }

bool compressInto(const std::string& plain, std::string& out) {
  auto packed = Deflate::compress(plain);
  if (!packed) return false;
  out = std::move(*packed);
  return true;
}

std::string pvrBytes(const Image& image) {
  std::string pvr;
  pvr.reserve(kPvrHeaderSize + image.pixels.size());
  put32(pvr, kPvrVersion);
  put32(pvr, 0);  // flags
  put64(pvr, kPvrRgba8888);
  put32(pvr, 0);  // colour space: linear
  put32(pvr, 0);  // channel type: unsigned byte, normalised
  put32(pvr, static_cast<std::uint32_t>(image.height));
  put32(pvr, static_cast<std::uint32_t>(image.width));
  put32(pvr, 1);  // depth
  put32(pvr, 1);  // surfaces
  put32(pvr, 1);  // faces
  put32(pvr, 1);  // mip levels
  put32(pvr, 0);  // metadata size
  pvr.append(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());
  return pvr;
}

// The PVR v3 header the container's pixels must start with: RGBA8888, one plain surface of the
// container's own size.
bool isPvrRgba(const char* p, std::uint32_t width, std::uint32_t height) {
  return get32(p) == kPvrVersion && get64(p + 8) == kPvrRgba8888 && get32(p + 20) == 0 && get32(p + 24) == height &&
         get32(p + 28) == width && get32(p + 48) == 0;
}

void setError(std::string* error, const char* text) {
  if (error) *error = text;
}

}  // namespace

void TextureContainer::setKeyPart(int index, std::uint32_t value) {
  if (index < 0 || index > 3) {
    log("texture key part %d ignored: parts are 0 to 3", index);
    return;
  }
  std::lock_guard<std::mutex> lock(keyMutex());
  keyStorage()[static_cast<std::size_t>(index)] = value;
}

TextureContainer::Key TextureContainer::key() {
  std::lock_guard<std::mutex> lock(keyMutex());
  return keyStorage();
}

std::string TextureContainer::encode(const Image& image, const Key& key) {
  if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    log("texture container: cannot encode an empty or malformed picture");
    return {};
  }
  const std::string pvr = pvrBytes(image);
  std::string payload;
  if (!compressInto(pvr, payload)) {
    log("texture container: compression failed");
    return {};
  }

  unsigned char iv[kIvSize];
  if (!randomBytes(iv, sizeof iv) || !aesCtr(key, iv, payload)) {
    log("texture container: encryption failed");
    return {};
  }

  std::string out(kMagic, sizeof kMagic);
  put32(out, kVersion);
  put32(out, static_cast<std::uint32_t>(image.width));
  put32(out, static_cast<std::uint32_t>(image.height));
  put32(out, static_cast<std::uint32_t>(payload.size()));
  put32(out, static_cast<std::uint32_t>(pvr.size()));
  put32(out, crc(pvr));
  out.append(reinterpret_cast<const char*>(iv), sizeof iv);
  out += payload;
  return out;
}

std::optional<Image> TextureContainer::decode(std::string_view bytes, const Key& key, std::string* error) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    setError(error, "not a texture container");
    return std::nullopt;
  }
  const char* h = bytes.data();
  if (get32(h + 4) != kVersion) {
    setError(error, "unsupported texture container version");
    return std::nullopt;
  }
  const std::uint32_t width = get32(h + 8);
  const std::uint32_t height = get32(h + 12);
  const std::uint32_t payloadSize = get32(h + 16);
  const std::uint32_t plainSize = get32(h + 20);
  const std::uint32_t expectedCrc = get32(h + 24);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      plainSize != kPvrHeaderSize + static_cast<std::uint64_t>(width) * height * 4) {
    setError(error, "damaged texture container header");
    return std::nullopt;
  }
  if (bytes.size() - kHeaderSize != payloadSize) {
    setError(error, "truncated or damaged texture file");
    return std::nullopt;
  }
  // zlib never packs more than about 1032 bytes into one, so a header claiming more pixels than
  // the payload can hold is damaged: refused before the pixels are allocated.
  if (plainSize / kMaxInflation > payloadSize) {
    setError(error, "damaged texture container header");
    return std::nullopt;
  }

#ifdef __EMSCRIPTEN__
  // stb inflates whole buffers only: the payload is decrypted, inflated and checked in turn.
  std::string payload(bytes.substr(kHeaderSize));
  if (!aesCtr(key, reinterpret_cast<const unsigned char*>(h + 28), payload)) {
    setError(error, "decryption failed");
    return std::nullopt;
  }
  // The pixels' own CRC-32 checks the stream, so stb's inflater makes them: in the browser it
  // takes half the time of the one that also reads the stream's trailer (Deflate::inflate), and
  // every atlas is inflated at the start. One byte of room more than wanted: a stream that fills
  // it is longer than it should be.
  if (plainSize >= INT_MAX || payload.size() > INT_MAX) {
    setError(error, "damaged texture container header");
    return std::nullopt;
  }
  std::string pvr(plainSize + 1, '\0');
  const int got = stbi_zlib_decode_buffer(pvr.data(), static_cast<int>(pvr.size()), payload.data(),
                                          static_cast<int>(payload.size()));
  pvr.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  if (pvr.size() != plainSize || crc(pvr) != expectedCrc) {
    setError(error, kWrongKey);
    return std::nullopt;
  }

  if (!isPvrRgba(pvr.data(), width, height)) {
    setError(error, "texture data is not PVR RGBA8888");
    return std::nullopt;
  }
  Image image(static_cast<int>(width), static_cast<int>(height));
  std::memcpy(image.pixels.data(), pvr.data() + kPvrHeaderSize, image.pixels.size());
#else
  // One pass over the file: each slice of the payload is decrypted into a small buffer and
  // inflated; the PVR header goes to a buffer of its own and the pixels straight into the
  // picture, a slice at a time, each checked (zlib's Adler-32 and our CRC-32) while it is still
  // in the cache. Nothing is copied or swept a second time.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const auto k = keyBytes(key);
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, k.data(), reinterpret_cast<const unsigned char*>(h + 28)) != 1) {
    setError(error, "decryption failed");
    return std::nullopt;
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    setError(error, "decompression failed");
    return std::nullopt;
  }
  std::unique_ptr<z_stream, decltype(&inflateEnd)> inflater(&z, inflateEnd);

  Image image(static_cast<int>(width), static_cast<int>(height));
  unsigned char pvrHeader[kPvrHeaderSize];
  unsigned char* out = pvrHeader;  // where the next inflated byte goes
  std::size_t room = kPvrHeaderSize;
  bool inPixels = false;
  uLong check = ::crc32(0L, Z_NULL, 0);
  constexpr std::size_t kSlice = 64 * 1024;
  unsigned char plain[kSlice];
  const auto* cipher = reinterpret_cast<const unsigned char*>(h + kHeaderSize);
  std::size_t done = 0;
  bool ended = false;
  while (done < payloadSize && !ended) {
    const int slice = static_cast<int>(std::min<std::size_t>(payloadSize - done, kSlice));
    int produced = 0;
    if (EVP_DecryptUpdate(ctx.get(), plain, &produced, cipher + done, slice) != 1 || produced != slice) {
      setError(error, "decryption failed");
      return std::nullopt;
    }
    done += static_cast<std::size_t>(slice);
    z.next_in = plain;
    z.avail_in = static_cast<uInt>(slice);
    while (z.avail_in > 0 && !ended) {
      if (room == 0) {
        // Every pixel is in, yet the stream goes on: more data than the header says.
        setError(error, kWrongKey);
        return std::nullopt;
      }
      z.next_out = out;
      z.avail_out = static_cast<uInt>(std::min(room, kSlice));
      const int rc = inflate(&z, Z_NO_FLUSH);
      const std::size_t made = static_cast<std::size_t>(z.next_out - out);
      check = ::crc32(check, out, static_cast<uInt>(made));
      out += made;
      room -= made;
      if (rc == Z_STREAM_END) {
        ended = true;
      } else if (rc != Z_OK) {
        setError(error, kWrongKey);
        return std::nullopt;
      }
      if (room == 0 && !inPixels) {
        if (!isPvrRgba(reinterpret_cast<const char*>(pvrHeader), width, height)) {
          setError(error, "texture data is not PVR RGBA8888");
          return std::nullopt;
        }
        inPixels = true;
        out = image.pixels.data();
        room = image.pixels.size();
      }
    }
  }
  // The stream must end exactly with the payload and the pixels, and match its checksum.
  if (!ended || z.avail_in != 0 || done != payloadSize || !inPixels || room != 0 ||
      static_cast<std::uint32_t>(check) != expectedCrc) {
    setError(error, kWrongKey);
    return std::nullopt;
  }
#endif
  return image;
}

}  // namespace engine
