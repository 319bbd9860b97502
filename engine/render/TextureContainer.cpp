// The encrypted texture container of the atlases.
//
// File layout (all integers little-endian):
//   0  "LOTX"                     magic
//   4  u32 version (1 or 2)
//   8  u32 width, u32 height      pixels
//  16  u32 payload size           bytes after the header
//  20  u32 plain size             version 1: bytes of the PVR data once inflated;
//                                 version 2: bytes of the pixels once decoded (width x height x 4)
//  24  u32 CRC-32                 version 1: of the PVR data; version 2: of the WebP stream
//  28  16 bytes                   AES-CTR initial counter, random per file
//  44  payload                    version 1: AES-128-CTR(zlib(PVR v3 RGBA8888));
//                                 version 2: AES-128-CTR(WebP lossless, RGBA, width x height)
// Version 2 checks its stream before a pixel is allocated or decoded: a wrong key or a damaged
// byte fails the checksum, a stream of another size or kind is refused by its own header.
#include "engine/render/TextureContainer.h"

#include "engine/base/Deflate.h"
#include "engine/base/Log.h"

#include <webp/decode.h>

#ifdef __EMSCRIPTEN__
// The browser build has neither OpenSSL nor zlib: the cipher is ours, the streams are stb's.
#include "engine/render/Aes128Ctr.h"

#include <stb_image.h>
#include <unistd.h>

#include <climits>
#else
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <webp/encode.h>
#include <zlib.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {

namespace {

constexpr char kMagic[4] = {'L', 'O', 'T', 'X'};
constexpr std::uint32_t kZlibPvr = 1;
constexpr std::uint32_t kWebpLossless = 2;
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
const char* const kNotLosslessWebp = "texture data is not lossless WebP of the container's size";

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
#ifdef __EMSCRIPTEN__
void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
#endif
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

void setError(std::string* error, const char* text) {
  if (error) *error = text;
}

// The header every version shares, read and checked against the file's length.
struct Header {
  std::uint32_t version = 0;
  std::uint32_t width = 0, height = 0;
  std::uint32_t payloadSize = 0, plainSize = 0, crc = 0;
  const char* iv = nullptr;
};

bool readHeader(std::string_view bytes, Header& header, std::string* error) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    setError(error, "not a texture container");
    return false;
  }
  const char* h = bytes.data();
  header.version = get32(h + 4);
  if (header.version != kZlibPvr && header.version != kWebpLossless) {
    setError(error, "unsupported texture container version");
    return false;
  }
  header.width = get32(h + 8);
  header.height = get32(h + 12);
  header.payloadSize = get32(h + 16);
  header.plainSize = get32(h + 20);
  header.crc = get32(h + 24);
  header.iv = h + 28;
  const std::uint64_t pixelBytes = static_cast<std::uint64_t>(header.width) * header.height * 4;
  const std::uint64_t plainWanted = header.version == kZlibPvr ? kPvrHeaderSize + pixelBytes : pixelBytes;
  if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide ||
      header.plainSize != plainWanted) {
    setError(error, "damaged texture container header");
    return false;
  }
  if (bytes.size() - kHeaderSize != header.payloadSize) {
    setError(error, "truncated or damaged texture file");
    return false;
  }
  // zlib never packs more than about 1032 bytes into one, so a header claiming more pixels than
  // the payload can hold is damaged: refused before the pixels are allocated. (A version 2
  // stream's own header gives its size, checked before any pixel is allocated.)
  if (header.version == kZlibPvr && header.plainSize / kMaxInflation > header.payloadSize) {
    setError(error, "damaged texture container header");
    return false;
  }
  return true;
}

// --- Version 1: zlib-compressed PVR v3 -------------------------------------------------------

// The PVR v3 header the container's pixels must start with: RGBA8888, one plain surface of the
// container's own size.
bool isPvrRgba(const char* p, std::uint32_t width, std::uint32_t height) {
  return get32(p) == kPvrVersion && get64(p + 8) == kPvrRgba8888 && get32(p + 20) == 0 && get32(p + 24) == height &&
         get32(p + 28) == width && get32(p + 48) == 0;
}

// The browser build writes this version, having no WebP encoder.
#ifdef __EMSCRIPTEN__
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

// The payload of a version 1 file: the PVR data, deflated.
std::optional<std::string> zlibPvrPayload(const Image& image, std::uint32_t& plainSize, std::uint32_t& checksum) {
  const std::string pvr = pvrBytes(image);
  auto packed = Deflate::compress(pvr);
  if (!packed) return std::nullopt;
  plainSize = static_cast<std::uint32_t>(pvr.size());
  checksum = crc(pvr);
  return packed;
}
#endif

std::optional<Image> decodeZlibPvr(std::string_view bytes, const Header& header, const TextureContainer::Key& key,
                                   std::string* error) {
  const char* h = bytes.data();
  const std::uint32_t width = header.width, height = header.height;
  const std::uint32_t expectedCrc = header.crc;
#ifdef __EMSCRIPTEN__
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
#else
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
#endif
  return image;
}

// --- Version 2: WebP lossless ----------------------------------------------------------------

#ifndef __EMSCRIPTEN__
// libwebp's best effort for lossless streams: slow to write (the baker, once), as quick to read.
constexpr int kWebpEffort = 9;

// The payload of a version 2 file: the pixels as a WebP lossless stream, every value kept (those
// under full transparency too).
std::optional<std::string> webpPayload(const Image& image, std::uint32_t& plainSize, std::uint32_t& checksum) {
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
#endif

}  // namespace

// The decode in its stages: the header and the payload's check, then the stream a share at a time.
struct TextureContainer::Decoding::State {
  std::string bytes;
  Key key{};
  Header header;
  enum class Stage { Start, Decoding, Finished } stage = Stage::Start;
  std::string stream;  // version 2: the WebP stream, decrypted
  std::size_t fed = 0;  // bytes of it handed to the decoder
  WebPDecoderConfig config{};
  WebPIDecoder* decoder = nullptr;
  std::optional<Image> picture;  // being decoded, then the result
  std::string error;

  ~State() { stopDecoder(); }
  void stopDecoder() {
    if (decoder) WebPIDelete(decoder);
    decoder = nullptr;
  }
  void refuse(const char* reason) {
    stopDecoder();
    picture.reset();
    error = reason;
    stage = Stage::Finished;
  }
  void begin();
  void decodeShare(std::size_t budget);
};

void TextureContainer::Decoding::State::begin() {
  if (!readHeader(bytes, header, &error)) {
    stage = Stage::Finished;
    return;
  }
  if (header.version == kZlibPvr) {
    stage = Stage::Decoding;
    return;
  }
  stream = bytes.substr(kHeaderSize);
  const bool decrypted = aesCtr(key, reinterpret_cast<const unsigned char*>(header.iv), stream);
  // The file's bytes are the stream's now (the header points into them no more).
  bytes.clear();
  bytes.shrink_to_fit();
  header.iv = nullptr;
  if (!decrypted) return refuse("decryption failed");
  if (crc(stream) != header.crc) return refuse(kWrongKey);
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(), &features) != VP8_STATUS_OK ||
      features.format != 2 || features.has_animation || features.width != static_cast<int>(header.width) ||
      features.height != static_cast<int>(header.height))
    return refuse(kNotLosslessWebp);
  picture.emplace(static_cast<int>(header.width), static_cast<int>(header.height));
  if (!WebPInitDecoderConfig(&config)) return refuse("decompression failed");
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = picture->pixels.data();
  config.output.u.RGBA.stride = picture->width * 4;
  config.output.u.RGBA.size = picture->pixels.size();
  stage = Stage::Decoding;
}

void TextureContainer::Decoding::State::decodeShare(std::size_t budget) {
  if (header.version == kZlibPvr) {
    picture = decodeZlibPvr(bytes, header, key, &error);
    stage = Stage::Finished;
    return;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(stream.data());
  if (fed == 0 && budget >= stream.size()) {
    // All at once: no decoder state to keep between the shares.
    if (WebPDecode(data, stream.size(), &config) != VP8_STATUS_OK) return refuse("texture data cannot be decoded");
    stage = Stage::Finished;
    return;
  }
  if (!decoder) {
    decoder = WebPIDecode(nullptr, 0, &config);
    if (!decoder) return refuse("decompression failed");
  }
  fed = std::min(stream.size(), fed + std::max<std::size_t>(budget, 1));
  const VP8StatusCode status = WebPIUpdate(decoder, data, fed);
  if (status == VP8_STATUS_OK) {
    stopDecoder();
    stage = Stage::Finished;
  } else if (status != VP8_STATUS_SUSPENDED || fed == stream.size()) {
    refuse("texture data cannot be decoded");
  }
}

TextureContainer::Decoding::Decoding(std::string bytes, const Key& key) : state_(std::make_unique<State>()) {
  state_->bytes = std::move(bytes);
  state_->key = key;
}

TextureContainer::Decoding::~Decoding() = default;

bool TextureContainer::Decoding::advance(std::size_t budget) {
  switch (state_->stage) {
    case State::Stage::Start: state_->begin(); break;
    case State::Stage::Decoding: state_->decodeShare(budget); break;
    case State::Stage::Finished: break;
  }
  return finished();
}

bool TextureContainer::Decoding::finished() const { return state_->stage == State::Stage::Finished; }

std::optional<Image> TextureContainer::Decoding::take(std::string* error) {
  if (!finished()) {
    setError(error, "texture not decoded yet");
    return std::nullopt;
  }
  if (!state_->picture) setError(error, state_->error.c_str());
  return std::move(state_->picture);
}

std::uint32_t TextureContainer::writtenVersion() {
#ifdef __EMSCRIPTEN__
  return kZlibPvr;
#else
  return kWebpLossless;
#endif
}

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
  if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4 ||
      static_cast<std::uint32_t>(image.width) > kMaxSide || static_cast<std::uint32_t>(image.height) > kMaxSide) {
    log("texture container: cannot encode an empty or malformed picture");
    return {};
  }
  const std::uint32_t version = writtenVersion();
  std::uint32_t plainSize = 0, checksum = 0;
#ifdef __EMSCRIPTEN__
  std::optional<std::string> payload = zlibPvrPayload(image, plainSize, checksum);
#else
  std::optional<std::string> payload = webpPayload(image, plainSize, checksum);
#endif
  if (!payload) {
    log("texture container: compression failed");
    return {};
  }

  unsigned char iv[kIvSize];
  if (!randomBytes(iv, sizeof iv) || !aesCtr(key, iv, *payload)) {
    log("texture container: encryption failed");
    return {};
  }

  std::string out(kMagic, sizeof kMagic);
  put32(out, version);
  put32(out, static_cast<std::uint32_t>(image.width));
  put32(out, static_cast<std::uint32_t>(image.height));
  put32(out, static_cast<std::uint32_t>(payload->size()));
  put32(out, plainSize);
  put32(out, checksum);
  out.append(reinterpret_cast<const char*>(iv), sizeof iv);
  out += *payload;
  return out;
}

std::optional<Image> TextureContainer::decode(std::string_view bytes, const Key& key, std::string* error) {
  Decoding decoding{std::string(bytes), key};
  while (!decoding.advance(SIZE_MAX)) {
  }
  return decoding.take(error);
}

}  // namespace engine
