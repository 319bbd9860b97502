// A damaged container header cannot make the reader allocate more than its payload could hold.
// (The second version's stream gives its own size, checked first: AStreamOfTheWrongKindOrSizeIsRefused.)
#include "engine/base/FileUtils.h"
#include "engine/render/TextureContainer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::TextureContainer;

// The key the first-version fixture was written under.
const TextureContainer::Key kKey{0x01234567u, 0x89ABCDEFu, 0xDEADBEEFu, 0x0BADF00Du};

void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(TextureContainerLimitsTest, AHeaderClaimingMorePixelsThanThePayloadHoldsIsRefused) {
  const auto good = engine::FileUtils::getInstance().getContents(std::string(LOAN_OFFICE_FIXTURES) +
                                                                 "/textures/gradient-5x3-v1.pvr.ccz");
  ASSERT_TRUE(good.has_value());
  ASSERT_TRUE(TextureContainer::decode(*good, kKey));

  // The largest picture the header allows (16384 x 16384, a gigabyte of pixels) over a payload
  // of a few dozen bytes.
  std::string damaged = *good;
  put32(damaged, 8, 16384);
  put32(damaged, 12, 16384);
  put32(damaged, 20, 52 + 16384u * 16384u * 4u);
  std::string error;
  EXPECT_FALSE(TextureContainer::decode(damaged, kKey, &error));
  EXPECT_EQ(error, "damaged texture container header");
}

}  // namespace
