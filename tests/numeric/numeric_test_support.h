// Helpers shared by the numeric tests.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "numeric/extended.h"

namespace mirvane::numeric {

// gtest prints extended values, of either kind, through this.
inline void PrintTo(SoftExtended value, std::ostream* out);

namespace testing_support {

// An extended constant by its fields (sign and exponent, significand), the same on every CPU.
constexpr Extended Fields(std::uint16_t signAndExponent, std::uint64_t significand) {
  return FromBits({signAndExponent, significand});
}

// A double's bits and back, by copying: one C++ library the tests build with has no std::bit_cast.
inline double DoubleFromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline std::uint64_t BitsOfDouble(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline const Extended kInfinity = Fields(0x7FFF, 0x8000000000000000);
inline const Extended kNaN = Fields(0x7FFF, 0xC000000000000000);

inline bool SignBit(Extended value) { return (ToBits(value).signAndExponent & 0x8000U) != 0; }

// Same value, sign of zero included; any NaN matches any NaN.
inline bool SameValue(Extended a, Extended b) {
  if (IsNaN(a) || IsNaN(b)) return IsNaN(a) && IsNaN(b);
  return a == b && SignBit(a) == SignBit(b);
}

// The value to 17 digits (as a double) and its fields: "1.2000000000000000 (3fff:999999999999999a)".
inline std::string Show(Extended value) {
  const ExtendedBits bits = ToBits(value);
  char text[80];
  std::snprintf(text, sizeof text, "%.17g (%04x:%016" PRIx64 ")", ToDouble(value), bits.signAndExponent,
                bits.significand);
  return text;
}

// Shows control characters and NUL readably in failure messages.
inline std::string Quote(std::string_view text) {
  std::string shown = "\"";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 32) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

}  // namespace testing_support

inline void PrintTo(SoftExtended value, std::ostream* out) {
  *out << testing_support::Show(Extended(FromBits(ToBits(value))));
}

}  // namespace mirvane::numeric
