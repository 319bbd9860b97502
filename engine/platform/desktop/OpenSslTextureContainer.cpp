// The texture container's cipher and streams on the desktop: OpenSSL's AES and random bytes,
// zlib's inflater for version 1 files, libwebp's lossless encoder for the version it writes.
#include "engine/render/TextureContainerFormat.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine::texture_format {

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

std::optional<Image> decodeZlibPvr(std::string_view bytes, const Header& header, const TextureContainer::Key& key,
                                   std::string* error) {
  const char* h = bytes.data();
  const std::uint32_t width = header.width, height = header.height;
  const std::uint32_t expectedCrc = header.crc;
  const std::uint32_t payloadSize = header.payloadSize;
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
  return image;
}

// libwebp's best effort for lossless streams: slow to write (the baker, once), as quick to read.
constexpr int kWebpEffort = 9;

// The payload of a version 2 file: the pixels as a WebP lossless stream, every value kept (those
// under full transparency too).
std::optional<std::string> writtenPayload(const Image& image, std::uint32_t& plainSize, std::uint32_t& checksum) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, kWebpEffort) || !WebPPictureInit(&picture))
    return std::nullopt;
  config.exact = 1;
  picture.use_argb = 1;
  picture.width = image.width;
  picture.height = image.height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool made = WebPPictureImportRGBA(&picture, image.pixels.data(), image.width * 4) && WebPEncode(&config, &picture);
  std::optional<std::string> stream;
  if (made) stream.emplace(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&writer);
  if (!stream) return std::nullopt;
  plainSize = static_cast<std::uint32_t>(image.pixels.size());
  checksum = crc(*stream);
  return stream;
}


}  // namespace engine::texture_format

namespace engine {

std::uint32_t TextureContainer::writtenVersion() { return texture_format::kWebpLossless; }

}  // namespace engine
