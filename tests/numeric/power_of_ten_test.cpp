#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/power_of_ten.h"
#include "numeric_test_support.h"

namespace mirvane::numeric {
namespace {

using testing_support::Fields;
using testing_support::Show;

// An extended value's significand and the power of two of its lowest significand bit.
struct ExtendedParts {
  std::uint64_t significand = 0;
  long long lowestBitExponent = 0;
  bool operator==(const ExtendedParts&) const = default;
};

ExtendedParts Decompose(Extended value) {
  const ExtendedBits bits = ToBits(value);
  return {bits.significand, static_cast<long long>(bits.signAndExponent & 0x7FFF) - kExponentBias - 63};
}

// 5^n as little-endian 32-bit limbs, exactly.
std::vector<std::uint32_t> PowerOfFive(int n) {
  std::vector<std::uint32_t> limbs{1};
  for (int i = 0; i < n; ++i) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * 5 + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  return limbs;
}

bool Bit(const std::vector<std::uint32_t>& limbs, long long index) {
  if (index < 0) return false;
  const auto limb = static_cast<std::size_t>(index / 32);
  return limb < limbs.size() && ((limbs[limb] >> (index % 32)) & 1U) != 0;
}

// The extended value nearest to 10^n = 5^n · 2^n, ties to even, from the exact integer 5^n.
ExtendedParts NearestPowerOfTen(int n) {
  const std::vector<std::uint32_t> five = PowerOfFive(n);
  long long bitLength = static_cast<long long>(five.size()) * 32;
  while (!Bit(five, bitLength - 1)) --bitLength;
  const long long dropped = bitLength > 64 ? bitLength - 64 : 0;
  std::uint64_t top = 0;
  for (long long i = bitLength - 1; i >= dropped; --i) top = (top << 1) | (Bit(five, i) ? 1U : 0U);
  top <<= 64 - (bitLength - dropped);
  long long exponent = n + dropped - (64 - (bitLength - dropped));
  if (dropped > 0 && Bit(five, dropped - 1)) {
    bool sticky = false;
    for (long long i = 0; i < dropped - 1 && !sticky; ++i) sticky = Bit(five, i);
    if (sticky || (top & 1U) != 0) {
      ++top;
      if (top == 0) {  // 2^64: one bit longer
        top = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
  }
  return {top, exponent};
}

TEST(PowersOfTen, ConstantsAreTheNearestExtendedValues) {
  for (std::size_t k = 0; k < detail::kBinaryPowersOfTen.size(); ++k) {
    const int n = 8 << k;
    const ExtendedParts expected = NearestPowerOfTen(n);
    const ExtendedParts got = Decompose(detail::kBinaryPowersOfTen[k]);
    EXPECT_EQ(got.significand, expected.significand) << "10^" << n;
    EXPECT_EQ(got.lowestBitExponent, expected.lowestBitExponent) << "10^" << n;
  }
  for (int n = 0; n <= detail::kLargestExactPower; ++n) {
    const ExtendedParts expected = NearestPowerOfTen(n);
    const ExtendedParts got = Decompose(detail::kExactPowersOfTen[static_cast<std::size_t>(n)]);
    EXPECT_TRUE(got == expected) << "10^" << n << ": " << Show(detail::kExactPowersOfTen[static_cast<std::size_t>(n)]);
  }
}

TEST(PowersOfTen, TheTableOfExactPowersGivesTheBuiltFactor) {
  // Up to 10^27 the factor comes from a table; building it from 10^(p mod 8) and the binary
  // powers must give the very same results, the last bit included.
  const Extended values[] = {
      1,
      3,
      Fields(0x3FFB, 0xCCCCCCCCCCCCCCCD),  // 0.1
      2.9069767441860463,
      123456789012345678,
      Fields(0x3FFC, 0xFFFFFFFFFFFFFFFF),  // 0x1.fffffffffffffffep-3
      Fields(0x0001, 0x8000000000000000),  // 2^-16382, the smallest normal
      Fields(0x7E7F, 0x91A2B3C4D5E6F780),  // 0x1.23456789abcdef01p+16000
  };
  for (const Extended value : values) {
    for (int power = -27; power <= 27; ++power) {
      const Extended built = detail::ScaleByLargePowerOfTen(value, power);
      const Extended got = detail::ScaleByPowerOfTen(value, power);
      EXPECT_TRUE(Decompose(got) == Decompose(built))
          << Show(value) << " power " << power << ": " << Show(got) << ", built " << Show(built);
    }
  }
}

}  // namespace
}  // namespace mirvane::numeric
