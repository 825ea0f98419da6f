// A value's significant decimal digits as one integer: the form digit rows and mask rounding
// both start from, so that rounding at any digit is integer arithmetic.
#pragma once

#include <array>
#include <cstdint>

#include "numeric/extended.h"

namespace mirvane::numeric::detail {

// 10^0..10^19, all that fit 64 bits.
inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// magnitude = 0.d1 d2 ... dn × 10^decimalExponent, where d1 d2 ... dn are `digits` written with
// exactly n = `count` digits (the first non-zero).
struct Significand {
  std::uint64_t digits = 0;
  int count = 0;  // 18; 19 for an infinity (nineteen 9s); 0 for zero, a denormal and NaN
  int decimalExponent = 1;
  bool negative = false;  // false for zero of either sign and for NaN
};

// `digits` without its last `dropped` decimal digits (0 ≤ dropped ≤ 19), rounded by them: above
// half up, below down, exactly half to the even neighbour. A carry out of the first digit leaves
// one digit more.
//   (12345, 2) -> 123    (12350, 2) -> 124    (12250, 2) -> 122    (99960, 2) -> 1000
constexpr std::uint64_t RoundedDroppingDigits(std::uint64_t digits, int dropped) noexcept {
  if (dropped <= 0) return digits;
  const std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(dropped)];
  const std::uint64_t kept = digits / unit;
  const std::uint64_t rest = digits % unit;
  const bool up = rest > unit / 2 || (rest == unit / 2 && kept % 2 == 1);
  return kept + (up ? 1 : 0);
}

// The 18 significant digits of |value| × 10^(17 − k), rounded to an integer ties to even (one
// rounding to the 64-bit significand and one to an integer, at extended precision).
Significand SignificandOf(Extended value) noexcept;

}  // namespace mirvane::numeric::detail
