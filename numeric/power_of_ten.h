// Powers of ten at extended precision, shared by number parsing and digit generation so that both
// scale a value by exactly the same sequence of roundings.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "numeric/extended.h"

namespace mirvane::numeric::detail {

// 10^(8·2^k) for k = 0..9, each the extended value nearest to it. 10^8 and 10^16 are exact.
inline constexpr std::array<Extended, 10> kBinaryPowersOfTen = {
    FromBits({0x4019, 0xBEBC200000000000}),  // 10^8
    FromBits({0x4034, 0x8E1BC9BF04000000}),  // 10^16
    FromBits({0x4069, 0x9DC5ADA82B70B59E}),  // 10^32
    FromBits({0x40D3, 0xC2781F49FFCFA6D5}),  // 10^64
    FromBits({0x41A8, 0x93BA47C980E98CE0}),  // 10^128
    FromBits({0x4351, 0xAA7EEBFB9DF9DE8E}),  // 10^256
    FromBits({0x46A3, 0xE319A0AEA60E91C7}),  // 10^512
    FromBits({0x4D48, 0xC976758681750C17}),  // 10^1024
    FromBits({0x5A92, 0x9E8B3B5DC53D5DE5}),  // 10^2048
    FromBits({0x7525, 0xC46052028A20979B}),  // 10^4096
};

// 10^0..10^27: every one is exact at extended precision (5^27 < 2^64), so its bits are 10^n =
// 5^n · 2^n with 5^n's bits moved up to the integer bit.
inline constexpr int kLargestExactPower = 27;
inline constexpr std::array<Extended, kLargestExactPower + 1> kExactPowersOfTen = [] {
  std::array<Extended, kLargestExactPower + 1> powers{};
  std::uint64_t powerOfFive = 1;
  for (int n = 0; n <= kLargestExactPower; ++n, powerOfFive *= 5) {
    const int shift = std::countl_zero(powerOfFive);
    powers[static_cast<std::size_t>(n)] =
        FromBits({static_cast<std::uint16_t>(kExponentBias + n + 63 - shift), powerOfFive << shift});
  }
  return powers;
}();

// ScaleByPowerOfTen for |power| > 27.
Extended ScaleByLargePowerOfTen(Extended value, int power) noexcept;

// value × 10^power for power ≥ 0, value ÷ 10^-power otherwise. 10^4096 is applied to the value
// first when the magnitude exceeds 4096; the rest of the factor is built from the exact table
// 10^0..10^7 times the constants above, lowest bit first. Factors up to 10^27 are exact, and so
// is every product that construction forms on the way to them, so they come from a table, and
// for |power| ≤ 27 the result is correctly rounded.
//   ScaleByPowerOfTen(5, -2) -> 0.05 (one division by 100)
inline Extended ScaleByPowerOfTen(Extended value, int power) noexcept {
  if (power >= 0 && power <= kLargestExactPower) return value * kExactPowersOfTen[static_cast<unsigned>(power)];
  if (power < 0 && power >= -kLargestExactPower) return value / kExactPowersOfTen[static_cast<unsigned>(-power)];
  return ScaleByLargePowerOfTen(value, power);
}

}  // namespace mirvane::numeric::detail
