// The two scans behind ParseNumber, each into a small record, and the value of each record.
#pragma once

#include <cstdint>
#include <string_view>

#include "numeric/extended.h"

namespace mirvane::numeric::detail {

// What the decimal scan found: value = ± M × 10^(E + P − min(D, 18)).
struct DecimalScan {
  bool negative = false;
  bool hasDigits = false;          // the mantissa held at least one digit (zeros count)
  std::uint64_t mantissa = 0;      // M: the first 18 significant digits, later ones truncated
  std::int64_t digitCount = 0;     // D: significant digits, from the first non-zero one on
  std::int64_t pointPosition = 0;  // P: where the point stands, counted in significant digits
  int exponent = 0;                // E: saturates at ±9999
};
//   "0.05" -> {M 5, D 1, P -1, E 0}      "-12.5e2" -> {negative, M 125, D 3, P 2, E 2}
DecimalScan ScanDecimal(std::string_view text) noexcept;  // text starts at the sign, if any
Extended DecimalValue(const DecimalScan& scan) noexcept;

enum class RadixSuffix : std::uint8_t { None, Integer, Long, Quad, Unsigned };  // % & && ?
struct RadixScan {  // 16 bytes: returned in registers
  std::uint8_t base = 8;
  bool hasDigits = false;
  bool overflow = false;  // a set bit would have left the 64 bits
  bool firstDigitZero = false;
  RadixSuffix suffix = RadixSuffix::None;
  std::uint64_t accumulator = 0;
};
//   "&h1f" -> {base 16, 31}       "&HFFFF&" -> {base 16, 65535, Long}
RadixScan ScanRadix(std::string_view text) noexcept;  // text starts at the "&"
Extended RadixValue(const RadixScan& scan) noexcept;

}  // namespace mirvane::numeric::detail
