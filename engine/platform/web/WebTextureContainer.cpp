// The texture container's cipher and streams in the browser build, which has neither OpenSSL nor
// zlib: our own AES, the system's entropy, stb's inflater, and version 1 files written (there is
// no WebP encoder).
#include "engine/render/TextureContainerFormat.h"

#include "engine/render/Aes128Ctr.h"

#include <stb_image.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace engine::texture_format {

bool aesCtr(const TextureContainer::Key& key, const unsigned char* iv, std::string& data) {
  Aes128Ctr::Block counter;
  std::memcpy(counter.data(), iv, counter.size());
  Aes128Ctr cipher(keyBytes(key), counter);
  cipher.apply(reinterpret_cast<std::uint8_t*>(data.data()), data.size());
  return true;
}

bool randomBytes(unsigned char* out, std::size_t size) { return ::getentropy(out, size) == 0; }

std::optional<Image> decodeZlibPvr(std::string_view bytes, const Header& header, const TextureContainer::Key& key,
                                   std::string* error) {
  const char* h = bytes.data();
  const std::uint32_t width = header.width, height = header.height;
  const std::uint32_t expectedCrc = header.crc;
  const std::uint32_t plainSize = header.plainSize;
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
  return image;
}

// The browser build writes this version, having no WebP encoder.
namespace {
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
}  // namespace

// The payload of a version 1 file: the PVR data, deflated.
std::optional<std::string> writtenPayload(const Image& image, std::uint32_t& plainSize, std::uint32_t& checksum) {
  const std::string pvr = pvrBytes(image);
  auto packed = Deflate::compress(pvr);
  if (!packed) return std::nullopt;
  plainSize = static_cast<std::uint32_t>(pvr.size());
  checksum = crc(pvr);
  return packed;
}


}  // namespace engine::texture_format

namespace engine {

std::uint32_t TextureContainer::writtenVersion() { return texture_format::kZlibPvr; }

}  // namespace engine
