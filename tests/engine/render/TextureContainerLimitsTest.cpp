// A damaged container header cannot make the reader allocate more than its payload could hold.
#include "engine/render/TextureContainer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Image;
using engine::TextureContainer;

const TextureContainer::Key kKey{0x01020304u, 0x05060708u, 0x090a0b0cu, 0x0d0e0f10u};

void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(TextureContainerLimitsTest, AHeaderClaimingMorePixelsThanThePayloadHoldsIsRefused) {
  Image image(4, 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<unsigned char>(i * 7);
  const std::string good = TextureContainer::encode(image, kKey);
  ASSERT_FALSE(good.empty());
  ASSERT_TRUE(TextureContainer::decode(good, kKey));

  // The largest picture the header allows (16384 x 16384, a gigabyte of pixels) over a payload
  // of a few dozen bytes.
  std::string damaged = good;
  put32(damaged, 8, 16384);
  put32(damaged, 12, 16384);
  put32(damaged, 20, 52 + 16384u * 16384u * 4u);
  std::string error;
  EXPECT_FALSE(TextureContainer::decode(damaged, kKey, &error));
  EXPECT_EQ(error, "damaged texture container header");
}

}  // namespace
