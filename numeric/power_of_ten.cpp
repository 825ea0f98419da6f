/*
 * Multiplies or divides a value by a power of ten built from two tables. The power's remainder mod
 * 8 comes from a table of exact integers. Each set bit k of the power divided by 8 takes entry k
 * of kBinaryPowersOfTen, and entry 9 serves as the 4096 step.
 */
#include "numeric/power_of_ten.h"

#include <cstdint>

namespace mirvane::numeric::detail {

namespace {

constexpr std::array<std::uint32_t, 8> kSmallPowersOfTen = {1,      10,      100,      1000,
                                                          10000,  100000,  1000000,  10000000};
constexpr int kLargestStep = 4096;

}  // namespace

Extended ScaleByLargePowerOfTen(Extended value, int power) noexcept {
  // The callers never need more than one such step; looping keeps any power in range.
  while (power > kLargestStep) {
    value *= kBinaryPowersOfTen[9];
    power -= kLargestStep;
  }
  while (power < -kLargestStep) {
    value /= kBinaryPowersOfTen[9];
    power += kLargestStep;
  }
  const unsigned magnitude = power < 0 ? static_cast<unsigned>(-power) : static_cast<unsigned>(power);
  // For power 27, the factor is 10^3 from the small table, and bits = 3 selects entries 0 and 1.
  Extended factor = kSmallPowersOfTen[magnitude % 8];
  unsigned bits = magnitude / 8;
  for (std::size_t k = 0; bits != 0 && k < kBinaryPowersOfTen.size(); ++k, bits >>= 1) {
    if (bits & 1U) factor *= kBinaryPowersOfTen[k];
  }
  // A negative power divides by the factor instead of multiplying by its reciprocal.
  return power >= 0 ? value * factor : value / factor;
}

}  // namespace mirvane::numeric::detail
