// The one random source of the game: uniform 32-bit numbers (in the manner of arc4random) and a
// 48-bit linear congruential generator for shuffles (the same sequence as lrand48). Seedable.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static Random& instance();

  // Seeds both generators; the same seed gives the same sequences.
  void seed(std::uint64_t seed);
  // Seeds both generators from the operating system's entropy.
  void seedFromEntropy();

  // Uniform over 0 .. 2^32 - 1.
  std::uint32_t next32();
  // Uniform over [0, 1): next32() / 2^32.
  double fraction();
  // Uniform over 0 .. 2^31 - 1, the top 31 bits of a 48-bit LCG (lrand48's constants).
  long next48();

 private:
  Random();
  std::uint64_t state32_[2];
  std::uint64_t state48_;
};

}  // namespace engine
