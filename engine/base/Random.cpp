// xorshift128+ for the uniform 32-bit draws, the lrand48 LCG for shuffles.
#include "engine/base/Random.h"

#include <random>

namespace engine {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
constexpr std::uint64_t kMask48 = (1ull << 48) - 1;
}  // namespace

Random& Random::instance() {
  static Random* r = new Random;
  return *r;
}

Random::Random() { seedFromEntropy(); }

void Random::seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  state32_[0] = splitmix(x);
  state32_[1] = splitmix(x);
  if (state32_[0] == 0 && state32_[1] == 0) state32_[1] = 1;
  // As srand48: the high 32 bits of the state are the seed, the low 16 bits 0x330E.
  state48_ = (((seed & 0xFFFFFFFFull) << 16) | 0x330Eull) & kMask48;
}

void Random::seedFromEntropy() {
  std::random_device rd;
  seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
}

std::uint32_t Random::next32() {
  std::uint64_t s1 = state32_[0];
  const std::uint64_t s0 = state32_[1];
  state32_[0] = s0;
  s1 ^= s1 << 23;
  state32_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<std::uint32_t>((state32_[1] + s0) >> 32);
}

double Random::fraction() { return static_cast<double>(next32()) / 4294967296.0; }

long Random::next48() {
  state48_ = (0x5DEECE66Dull * state48_ + 0xBull) & kMask48;
  return static_cast<long>(state48_ >> 17);
}

}  // namespace engine
