// Money: an unsigned 64-bit count of yen, and the one rule that turns a double amount into Money.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

using Money = std::uint64_t;

inline constexpr Money MONEY_MAX = std::numeric_limits<Money>::max();

// Truncates toward zero; a negative amount (or NaN) gives 0, an amount of 2^64 or more gives
// 2^64 - 1.
inline Money toMoney(double amount) {
  if (!(amount > 0.0)) return 0;                    // negative, zero or NaN
  if (amount >= 18446744073709551616.0) return MONEY_MAX;  // 2^64
  return static_cast<Money>(amount);
}
