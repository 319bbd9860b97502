// Picture decoding and writing, the texture container and the drawing-free renderer.
#include "engine/base/Deflate.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Aes128Ctr.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureContainer.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

using testing::gradientPicture;

// No separator is put between the two parts, so the file lands inside the writable directory only
// if that path ends with one.
std::string tempPath(const std::string& name) { return FileUtils::getInstance().getWritablePath() + name; }

// PNG is lossless, so the bytes must match exactly. Width and height differ, which would bring
// swapped dimensions to light.
TEST(ImageTest, PngRoundTripIsExact) {
  const Image original = gradientPicture(37, 21);
  const auto png = original.encodePng();
  ASSERT_TRUE(png.has_value());
  const auto back = Image::decode(*png);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 21);
  EXPECT_EQ(back->pixels, original.pixels);
}

// JPEG loses a little colour and stores no alpha, so colours are compared with a tolerance and
// alpha must come back as 255.
TEST(ImageTest, JpegRoundTripIsCloseAndOpaque) {
  Image original(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* p = original.pixel(x, y);
      // The last column gives 31 * 8 = 248 and the last row 255 - 248 = 7, so neither ramp wraps
      // around in its byte.
      p[0] = static_cast<std::uint8_t>(x * 8);
      p[1] = 128;
      p[2] = static_cast<std::uint8_t>(255 - y * 8);
      p[3] = 255;
    }
  const auto jpeg = original.encodeJpeg(95);
  ASSERT_TRUE(jpeg.has_value());
  const auto back = Image::decode(*jpeg);
  ASSERT_TRUE(back.has_value());
  // The loop below indexes both buffers by the original's size, so a mismatch has to end the test
  // here.
  ASSERT_EQ(back->pixels.size(), original.pixels.size());
  int worst = 0;
  for (std::size_t i = 0; i < original.pixels.size(); ++i) {
    // Pixels are four bytes, RGBA: index 3, 7, 11 and so on is alpha, which must be exact and
    // stays out of the colour error.
    if (i % 4 == 3) {
      EXPECT_EQ(back->pixels[i], 255);
      continue;
    }
    worst = std::max(worst, std::abs(int(back->pixels[i]) - int(original.pixels[i])));
  }
  EXPECT_LE(worst, 24);
}

TEST(ImageTest, DecodeRejectsWhatIsNotAPicture) {
  // Two of these begin with a real PNG or JPEG signature, so recognising the format is not enough
  // to pass: the data behind it has to fail too.
  const std::string cases[] = {"", "hello", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage after the signature",
                               "\xFF\xD8\xFF garbage", "BM not a format we read"};
  for (const auto& bytes : cases) {
    std::string error;
    EXPECT_FALSE(Image::decode(bytes, &error).has_value()) << bytes;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageTest, TheDeclaredSizeIsCheckedBeforeDecoding) {
  // A PNG has 8 signature bytes, a 4-byte chunk length, the chunk type at 12 to 15, then width and
  // height at 16 to 23. So substr(0, 20) keeps the width but loses the height, and replacing bytes
  // 12 to 15 turns IHDR into another chunk type.
  const std::string png = *gradientPicture(5, 3).encodePng();
  const struct Case {
    const char* what;
    std::string bytes;
    // The longest side decode accepts, that length included: 64 x 48 decodes with a limit of 64
    // and is refused with 63.
    std::uint32_t maxSide;
    int declaredWidth, declaredHeight;  // -1: no size can be read
    bool decodes;
  } cases[] = {
      {"PNG", png, Image::kMaxSide, 5, 3, true},
      {"JPEG", *gradientPicture(7, 4).encodeJpeg(), Image::kMaxSide, 7, 4, true},
      {"PNG of 20000 x 20000", testing::blankPng(20000, 20000, 1), Image::kMaxSide, 20000, 20000, false},
      {"JPEG of 20000 x 20000", testing::jpegDeclaring(20000, 20000), Image::kMaxSide, 20000, 20000, false},
      {"JPEG of 7 x 0", testing::jpegDeclaring(7, 0), Image::kMaxSide, 7, 0, false},
      {"PNG at the caller's limit", testing::blankPng(64, 48), 64, 64, 48, true},
      {"PNG past the caller's limit", testing::blankPng(64, 48), 63, 64, 48, false},
      {"PNG cut inside its header", png.substr(0, 20), Image::kMaxSide, -1, -1, false},
      {"PNG without IHDR first", png.substr(0, 12) + "IDAT" + png.substr(16), Image::kMaxSide, -1, -1, false},
      {"JPEG data before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x08", 6) + std::string(8, '\0'),
       Image::kMaxSide, -1, -1, false},
      {"JPEG segment running past the end", std::string("\xFF\xD8\xFF\xE0\x40\x00JFIF", 10), Image::kMaxSide, -1,
       -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto declared = Image::declaredSize(c.bytes);
    // The width alone marks a readable size, so the 7 x 0 JPEG counts as declared although
    // decoding must refuse it.
    ASSERT_EQ(declared.has_value(), c.declaredWidth >= 0);
    if (declared) {
      EXPECT_EQ(declared->width, static_cast<std::uint32_t>(c.declaredWidth));
      EXPECT_EQ(declared->height, static_cast<std::uint32_t>(c.declaredHeight));
    }
    std::string error;
    const auto image = Image::decode(c.bytes, &error, c.maxSide);
    EXPECT_EQ(image.has_value(), c.decodes) << error;
    if (image && declared) {
      EXPECT_EQ(static_cast<std::uint32_t>(image->width), declared->width);
      EXPECT_EQ(static_cast<std::uint32_t>(image->height), declared->height);
    }
    if (!c.decodes) {
      EXPECT_FALSE(error.empty());
    }
  }
}

// The products are divided by 255 and rounded to nearest: 128 * 128 / 255 = 64.25 gives 64, and 3
// * 128 / 255 = 1.51 gives 2.
TEST(ImageTest, PremultiplyingRoundsEachColourByItsAlphaOnce) {
  struct Case {
    std::uint8_t in[4], out[4];
  };
  const Case cases[] = {
      {{200, 100, 50, 255}, {200, 100, 50, 255}},  // opaque: as it was
      {{200, 100, 1, 0}, {0, 0, 0, 0}},            // clear: no colour left
      {{255, 128, 3, 128}, {128, 64, 2, 128}},      // half: rounded to nearest
      {{255, 255, 255, 1}, {1, 1, 1, 1}},
  };
  // One row with a pixel for each case, so column k holds case k before and after the call.
  Image img(static_cast<int>(std::size(cases)), 1);
  for (std::size_t k = 0; k < std::size(cases); ++k) std::copy_n(cases[k].in, 4, img.pixel(static_cast<int>(k), 0));
  img.premultiply();
  img.premultiply();  // a second call leaves the colour as the first made it
  EXPECT_TRUE(img.premultiplied);
  // The four bytes are compared as ints so that a failure prints numbers instead of characters.
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(std::vector<int>(img.pixel(static_cast<int>(k), 0), img.pixel(static_cast<int>(k), 0) + 4),
              std::vector<int>(cases[k].out, cases[k].out + 4))
        << "case " << k;
}

TEST(ImageTest, SaveChoosesFormatByExtensionAndRefusesOthers) {
  const Image img = gradientPicture(8, 6);
  struct Case {
    const char* name;
    bool saved;
    // Null for the refused names; the loop moves on to the next case before it would be read.
    const char* magic;
  } cases[] = {
      {"a.png", true, "\x89PNG"}, {"b.PNG", true, "\x89PNG"}, {"c.jpg", true, "\xFF\xD8\xFF"},
      {"d.JPEG", true, "\xFF\xD8\xFF"}, {"e.bmp", false, nullptr}, {"noext", false, nullptr},
  };
  for (const auto& c : cases) {
    const std::string path = tempPath(c.name);
    EXPECT_EQ(img.save(path), c.saved) << c.name;
    // The path is read back after a refused save too, since refusing must not leave a file behind.
    const auto bytes = FileUtils::getInstance().getContents(path);
    if (!c.saved) {
      EXPECT_FALSE(bytes.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(bytes.has_value()) << c.name;
    // A search from the back that may start no later than position 0 can match only at the
    // beginning, so this tests for a prefix.
    EXPECT_EQ(bytes->rfind(c.magic, 0), 0u) << c.name;
    const auto loaded = Image::loadFile(path);
    ASSERT_TRUE(loaded.has_value()) << c.name;
    EXPECT_EQ(loaded->width, 8);
    EXPECT_EQ(loaded->height, 6);
  }
  // The extension is fine here; the save is refused because the picture has no pixels.
  EXPECT_FALSE(Image().save(tempPath("empty.png")));
  EXPECT_FALSE(Image::loadFile(tempPath("missing.png")).has_value());
}

// --- texture container ---

const TextureContainer::Key kKey{0x01234567u, 0x89ABCDEFu, 0xDEADBEEFu, 0x0BADF00Du};

// A file the first version's encoder wrote (gradientPicture(5, 3) under kKey): the reader keeps
// reading what earlier builds baked.
std::string firstVersionFile() {
  const auto bytes = FileUtils::getInstance().getContents(std::string(LOAN_OFFICE_FIXTURES) + "/textures/gradient-5x3-v1.pvr.ccz");
  return bytes ? *bytes : std::string();
}

// Reads the 32-bit field after the four magic bytes, lowest byte first: 02 00 00 00 gives 2. The
// file must hold at least 8 bytes. The unsigned cast keeps bytes from 0x80 up from being
// sign-extended over the others.
std::uint32_t versionOf(const std::string& file) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(file[4 + static_cast<std::size_t>(i)]);
  return v;
}

// A version 2 file around any stream, its checksum and sizes right: what a faulty or foreign
// encoder could write under the right key.
std::string secondVersionAround(const std::string& stream, std::uint32_t width, std::uint32_t height) {
  // Writes the lowest byte first, the order in which versionOf reads.
  auto put32 = [](std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The header comes to 44 bytes: magic at 0, version at 4, width at 8, height at 12, stream size
  // at 16, pixel size at 20, checksum at 24 and the counter block at 28 to 43. The damage tests
  // below rely on these offsets.
  std::string out = "LOTX";
  put32(out, 2);
  put32(out, width);
  put32(out, height);
  put32(out, static_cast<std::uint32_t>(stream.size()));
  // For 16384 x 16384 this is 2^30 bytes, which still fits the 32-bit field.
  put32(out, width * height * 4);
  // The checksum is taken over the stream before encryption, so it matches only after decrypting
  // with the right key and counter.
  put32(out, Deflate::crc32(stream));
  Aes128Ctr::Block counter{};
  counter[15] = 7;
  // The counter goes into the header unencrypted, because the reader needs it together with the
  // key to decrypt the payload.
  out.append(reinterpret_cast<const char*>(counter.data()), counter.size());
  Aes128Ctr::Block key{};
  // Key words are spread highest byte first, unlike the header fields: 0x01234567 becomes 01 23 45
  // 67.
  for (std::size_t i = 0; i < 16; ++i) key[i] = static_cast<std::uint8_t>(kKey[i / 4] >> (24 - 8 * (i % 4)));
  std::string payload = stream;
  // Counter mode combines the data with a key stream in place, so the payload keeps the stream's
  // length and the size written above holds for both.
  Aes128Ctr(key, counter).apply(reinterpret_cast<std::uint8_t*>(payload.data()), payload.size());
  return out + payload;
}

std::string webpStream(const Image& image, bool lossless) {
  std::uint8_t* out = nullptr;
  const std::size_t size = lossless ? WebPEncodeLosslessRGBA(image.pixels.data(), image.width, image.height, image.width * 4, &out)
                                    : WebPEncodeRGBA(image.pixels.data(), image.width, image.height, image.width * 4, 90, &out);
  std::string stream(reinterpret_cast<const char*>(out), size);
  // libwebp allocated the buffer, so it is released with WebPFree, after the bytes have been
  // copied into the string.
  WebPFree(out);
  return stream;
}

TEST(TextureContainerTest, RoundTripKeepsEveryPixel) {
  // Colour under full transparency too: a texture drawn with linear filtering blends it in.
  Image original = gradientPicture(33, 17);
  // Clears just the alpha of every third pixel in row 5. The colour stays, so an encoder that
  // drops colour under transparency fails the comparison below.
  for (int x = 0; x < 33; x += 3) original.pixel(x, 5)[3] = 0;
  const std::string bytes = TextureContainer::encode(original, kKey);
  // More than the 44 header bytes, so a payload must follow.
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "LOTX");
  EXPECT_EQ(versionOf(bytes), 2u);
  std::string error;
  const auto back = TextureContainer::decode(bytes, kKey, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->width, 33);
  EXPECT_EQ(back->height, 17);
  EXPECT_EQ(back->pixels, original.pixels);
  // A fresh counter per file: the same picture never encrypts to the same bytes.
  EXPECT_NE(TextureContainer::encode(original, kKey), bytes);
}

TEST(TextureContainerTest, TheFirstVersionIsStillRead) {
  const std::string file = firstVersionFile();
  // Without this check a fixture in the newer format would pass and show nothing about reading the
  // old one.
  ASSERT_EQ(versionOf(file), 1u);
  std::string error;
  const auto picture = TextureContainer::decode(file, kKey, &error);
  ASSERT_TRUE(picture.has_value()) << error;
  EXPECT_EQ(picture->pixels, gradientPicture(5, 3).pixels);
}

TEST(TextureContainerTest, ADecodeInSharesGivesThePictureOfAWholeOne) {
  // Noise over a gradient: a stream of some kilobytes, which small budgets cut into many shares.
  Image original = gradientPicture(96, 80);
  std::uint32_t seed = 12345;
  // The shift leaves the top three bits, 0 to 7, so a byte changes by at most 7, alpha included.
  // The fixed seed makes the noise the same on each run.
  for (auto& v : original.pixels) v = static_cast<std::uint8_t>(v ^ ((seed = seed * 1664525u + 1013904223u) >> 29));
  const std::string files[] = {TextureContainer::encode(original, kKey), firstVersionFile()};
  const Image pictures[] = {original, gradientPicture(5, 3)};
  for (std::size_t f = 0; f < 2; ++f) {
    for (const std::size_t budget : {std::size_t{1}, std::size_t{200}, std::size_t{4096}, SIZE_MAX}) {
      TextureContainer::Decoding decoding(files[f], kKey);
      // Counts the calls that left work to do; the limit turns a decoder that makes no progress
      // into a failure instead of an endless loop.
      int calls = 0;
      while (!decoding.advance(budget)) ASSERT_LT(++calls, 100000);
      std::string error;
      const auto picture = decoding.take(&error);
      ASSERT_TRUE(picture.has_value()) << "version " << f + 1 << ", budget " << budget << ": " << error;
      EXPECT_EQ(picture->pixels, pictures[f].pixels) << "version " << f + 1 << ", budget " << budget;
      // The first call only checks; a small budget spreads the stream over many more.
      if (f == 0 && budget == 200) {
        EXPECT_GT(calls, 5);
      }
    }
  }
}

TEST(TextureContainerTest, WrongKeyIsReported) {
  const std::string files[] = {TextureContainer::encode(gradientPicture(16, 16), kKey), firstVersionFile()};
  // One key differs from kKey in its last hex digit alone and another has the first two words
  // swapped, so near misses must fail as well.
  const TextureContainer::Key wrongKeys[] = {
      {0, 0, 0, 0}, {0x01234567u, 0x89ABCDEFu, 0xDEADBEEFu, 0x0BADF00Eu}, {0x89ABCDEFu, 0x01234567u, 0xDEADBEEFu, 0x0BADF00Du}};
  for (const auto& file : files) {
    for (const auto& wrong : wrongKeys) {
      std::string error;
      EXPECT_FALSE(TextureContainer::decode(file, wrong, &error).has_value());
      // A stream decrypted with the wrong key looks just like a damaged one, so a single message
      // names both causes.
      EXPECT_EQ(error, "wrong texture key or damaged file");
    }
  }
}

TEST(TextureContainerTest, DamagedFilesAreRejected) {
  for (const std::string& good : {TextureContainer::encode(gradientPicture(24, 24), kKey), firstVersionFile()}) {
    auto flipped = [&](std::size_t at) {
      std::string b = good;
      // Flipping one bit always changes the byte: the version at offset 4 goes from 2 to 66. The
      // change is made to a copy, so each case starts from the intact file.
      b[at] = static_cast<char>(b[at] ^ 0x40);
      return b;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 44)},
        {"truncated payload", good.substr(0, good.size() - 5)},
        {"extra bytes", good + "xyz"},
        {"magic", flipped(1)},
        {"version", flipped(4)},
        {"width", flipped(8)},
        {"crc", flipped(24)},
        {"counter", flipped(30)},
        {"first payload byte", flipped(44)},
        {"middle payload byte", flipped(44 + (good.size() - 44) / 2)},
        {"last byte", flipped(good.size() - 1)},
        {"a PNG file", *gradientPicture(4, 4).encodePng()},
    };
    for (const auto& [what, bytes] : cases) {
      std::string error;
      // The version is taken from the intact file because some damaged ones, such as the empty
      // one, are too short to have it.
      EXPECT_FALSE(TextureContainer::decode(bytes, kKey, &error).has_value()) << what << ", version " << versionOf(good);
      EXPECT_FALSE(error.empty()) << what;
    }
  }
}

// Streams that pass the checksum yet are no picture of the container: refused, by the stream's
// own header before a pixel is allocated or, cut short, by the decoder.
TEST(TextureContainerTest, AStreamOfTheWrongKindOrSizeIsRefused) {
  const Image picture = gradientPicture(20, 12);
  const std::string lossless = webpStream(picture, true);
  // The hand-built file has to decode first; otherwise the refusals below could come from a
  // mistake in its header or encryption.
  ASSERT_TRUE(TextureContainer::decode(secondVersionAround(lossless, 20, 12), kKey));
  const struct {
    const char* what;
    std::string file;
    const char* error;
  } cases[] = {
      {"lossy WebP", secondVersionAround(webpStream(picture, false), 20, 12),
       "texture data is not lossless WebP of the container's size"},
      {"another width", secondVersionAround(lossless, 21, 12), "texture data is not lossless WebP of the container's size"},
      {"a gigabyte claimed", secondVersionAround(lossless, 16384, 16384),
       "texture data is not lossless WebP of the container's size"},
      {"not WebP", secondVersionAround(std::string(300, 'x'), 20, 12), "texture data is not lossless WebP of the container's size"},
      {"cut short", secondVersionAround(lossless.substr(0, lossless.size() / 2), 20, 12), "texture data cannot be decoded"},
  };
  for (const auto& c : cases) {
    // A small budget and an unlimited one must end in the same error, however the work is divided.
    for (const std::size_t budget : {std::size_t{16}, SIZE_MAX}) {
      TextureContainer::Decoding decoding(c.file, kKey);
      // advance has to return true for a refused stream too, or this loop would not end; take then
      // hands over the error.
      while (!decoding.advance(budget)) {
      }
      std::string error;
      EXPECT_FALSE(decoding.take(&error).has_value()) << c.what;
      EXPECT_EQ(error, c.error) << c.what << ", budget " << budget;
    }
  }
}

TEST(TextureContainerTest, KeyIsSetInParts) {
  // The key is shared by the whole process, so it is kept here and put back for the tests that run
  // later.
  const auto saved = TextureContainer::key();
  for (int i = 0; i < 4; ++i) TextureContainer::setKeyPart(i, kKey[static_cast<std::size_t>(i)]);
  TextureContainer::setKeyPart(4, 99);  // ignored
  EXPECT_EQ(TextureContainer::key(), kKey);
  // The check above is an EXPECT, so the old key is restored even when that check fails.
  for (int i = 0; i < 4; ++i) TextureContainer::setKeyPart(i, saved[static_cast<std::size_t>(i)]);
}

// --- the drawing-free renderer ---

TEST(NullRendererTest, CountsDrawCallsAndTrianglesPerFrame) {
  NullRenderer r;
  const auto tex = r.createTexture(gradientPicture(12, 5));
  EXPECT_EQ(tex->pixelWidth(), 12);
  EXPECT_EQ(tex->pixelHeight(), 5);
  const auto target = r.createRenderTarget(64, 32);
  EXPECT_EQ(target->pixelWidth(), 64);

  r.setViewport(320, 568, 0.5f, {0, 0});
  // Zeroed vertices are enough, since the counts come from the index numbers and not from
  // positions.
  const Vertex v[4] = {};
  const int quad[6] = {0, 1, 2, 2, 1, 3};
  r.beginFrame({1, 2, 3, 255});
  r.drawTriangles(tex.get(), v, 4, quad, 6);
  // A null texture still counts as a draw call.
  r.drawTriangles(nullptr, v, 4, quad, 3);
  r.drawTriangles(nullptr, v, 4, quad, 0);  // nothing to draw: not a call
  r.endFrame();
  EXPECT_EQ(r.lastFrameStats().drawCalls, 2);
  // Three indices make a triangle: 6 / 3 + 3 / 3 = 3.
  EXPECT_EQ(r.lastFrameStats().triangles, 3);
  r.beginFrame({0, 0, 0, 255});
  // The running count starts again with each frame, while frameCount below goes on adding up.
  EXPECT_EQ(r.drawCallCount(), 0);
  r.endFrame();
  EXPECT_EQ(r.frameCount(), 2);

  Image shot;
  // Nothing was drawn, yet a picture is returned. It has the viewport's 320 x 568 pixels, not the
  // 64 x 32 of the render target.
  ASSERT_TRUE(r.readPixels(shot));
  EXPECT_EQ(shot.width, 320);
  EXPECT_EQ(shot.height, 568);
}

}  // namespace
}  // namespace engine
