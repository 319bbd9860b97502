// The texture cipher of the browser build: the published AES-128 and CTR test vectors, and the
// same key stream as the desktop's OpenSSL on the same keys, counters and lengths.
#include "engine/render/Aes128Ctr.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Aes128Ctr;

Aes128Ctr::Block block(const std::string& hex) {
  Aes128Ctr::Block b{};
  for (std::size_t i = 0; i < 16; ++i) b[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  return b;
}

std::vector<std::uint8_t> bytes(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<std::uint8_t> openSslCtr(const Aes128Ctr::Block& key, const Aes128Ctr::Block& iv, std::vector<std::uint8_t> data) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0;
  EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, key.data(), iv.data()), 1);
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), data.data(), &len, data.data(), static_cast<int>(data.size())), 1);
  return data;
}

TEST(Aes128CtrTest, PublishedVectors) {
  // FIPS 197, appendix C.1: one block through AES-128.
  const Aes128Ctr cipher(block("000102030405060708090a0b0c0d0e0f"), Aes128Ctr::Block{});
  EXPECT_EQ(cipher.encryptBlock(block("00112233445566778899aabbccddeeff")), block("69c4e0d86a7b0430d8cdb78070b4c55a"));

  // NIST SP 800-38A, F.5.1 (CTR-AES128.Encrypt) and F.5.2 (the same stream decrypts).
  const std::string plain =
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
  const std::string secret =
      "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
      "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee";
  const auto key = block("2b7e151628aed2a6abf7158809cf4f3c");
  const auto counter = block("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
  std::vector<std::uint8_t> data = bytes(plain);
  Aes128Ctr(key, counter).apply(data.data(), data.size());
  EXPECT_EQ(data, bytes(secret));
  Aes128Ctr(key, counter).apply(data.data(), data.size());
  EXPECT_EQ(data, bytes(plain));
}

TEST(Aes128CtrTest, SameStreamAsOpenSsl) {
  std::mt19937 random(7);
  auto randomBlock = [&random] {
    Aes128Ctr::Block b;
    for (auto& v : b) v = static_cast<std::uint8_t>(random());
    return b;
  };
  const struct {
    std::size_t size;
    std::string counter;  // empty: a random one
  } cases[] = {
      {0, ""}, {1, ""}, {15, ""}, {16, ""}, {17, ""}, {1000, ""}, {70001, ""},
      // The counter carries across bytes, and wraps from all ones to zero.
      {64, "00000000000000000000000000fffffe"},
      {64, "0f0e0d0c0b0a09080706ffffffffffff"},
      {64, "ffffffffffffffffffffffffffffffff"},
  };
  for (const auto& c : cases) {
    const auto key = randomBlock();
    const auto iv = c.counter.empty() ? randomBlock() : block(c.counter);
    std::vector<std::uint8_t> data(c.size);
    for (auto& v : data) v = static_cast<std::uint8_t>(random());
    const auto expected = openSslCtr(key, iv, data);
    // In pieces of uneven sizes: each call goes on where the last stopped.
    Aes128Ctr cipher(key, iv);
    for (std::size_t done = 0, piece = 1; done < data.size(); done += piece, piece = piece * 3 + 1) {
      piece = std::min(piece, data.size() - done);
      cipher.apply(data.data() + done, piece);
    }
    EXPECT_EQ(data, expected) << c.size << " bytes from counter " << c.counter;
  }
}

}  // namespace
