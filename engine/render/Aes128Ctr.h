// AES-128 in counter mode, for the texture container where no cryptography library is at hand
// (the browser build; the browser's own cipher answers only asynchronously). The counter is the
// whole 16-byte block taken as a big-endian number, as OpenSSL's EVP_aes_128_ctr counts it.
//
//   Aes128Ctr cipher(keyBytes, initialCounter);
//   cipher.apply(data.data(), data.size());  // encrypts, or decrypts what it encrypted
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class Aes128Ctr {
 public:
  using Block = std::array<std::uint8_t, 16>;

  Aes128Ctr(const Block& key, const Block& initialCounter);
  // XORs the next `size` bytes of the key stream into `data`; calls continue the stream.
  void apply(std::uint8_t* data, std::size_t size);
  // One block through the cipher (the key stream's building block), for tests.
  Block encryptBlock(const Block& in) const;

 private:
  void nextKeyStream();

  std::array<std::uint8_t, 176> roundKeys_{};
  Block counter_{};
  Block stream_{};
  std::size_t used_ = 16;  // bytes of stream_ already spent
};

}  // namespace engine
