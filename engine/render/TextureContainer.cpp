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

#include "engine/base/Log.h"
#include "engine/render/TextureContainerFormat.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {

using namespace texture_format;

namespace {

std::mutex& keyMutex() {
  static std::mutex m;
  return m;
}
TextureContainer::Key& keyStorage() {
  static TextureContainer::Key k{};
  return k;
}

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
  std::optional<std::string> payload = writtenPayload(image, plainSize, checksum);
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
