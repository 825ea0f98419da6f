// The number type of every computation: the x87 extended format (64-bit significand, rounding to
// nearest-even, all exceptions masked, as under control word 0x133F), so that every CPU prints the
// same digits. Where the compiler's long double is that format it is long double; everywhere else,
// and with MIRVANE_SOFT_EXTENDED defined, it is SoftExtended, which gives the same bits.
//
// Besides the operators (+ - * / unary -, comparisons, conversion from double and from integers),
// the type has these functions, the same on every CPU:
//   ToBits, FromBits    the fields; FromBits is constexpr, for tables of exact constants
//   ToExtended(double)  exact;                    ToDouble   rounded to nearest-even
//   Abs, Sqrt           sign bit cleared; correctly rounded root, NaN for a negative argument
//   RoundToNearestInteger (ties to even), Truncate (towards zero), TruncateToInteger (to int64)
//   IsNaN, IsInfinite, DefaultNaN (the x87's answer to an invalid operation)
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "numeric/soft_extended.h"

// long double serves only where it has the x87 format (a 64-bit significand, a 15-bit exponent)
// and the x87 computes it: x86 compilers may make it a double or an IEEE quad instead, and so does
// wasm32 (a quad), which takes the software type.
#if !defined(MIRVANE_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__)) && \
    __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384
#define MIRVANE_HARDWARE_EXTENDED 1
#endif

namespace mirvane::numeric {

#if defined(MIRVANE_HARDWARE_EXTENDED)

using Extended = long double;
inline constexpr bool kHardwareExtended = true;

namespace detail {
// long double's bytes: the significand, then sign and exponent, then padding.
struct LongDoubleBytes {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::uint16_t padding[(sizeof(long double) - 10) / 2];
};
static_assert(sizeof(LongDoubleBytes) == sizeof(long double));
}  // namespace detail

// The compilers' constant evaluation keeps only ordinary values faithfully (a signalling NaN may come
// out quiet, an unnormal as something else), so tables of constants take that path and every
// other value is copied in at run time.
constexpr Extended FromBits(ExtendedBits bits) noexcept {
  const detail::LongDoubleBytes bytes{bits.significand, bits.signAndExponent, {}};
  if (std::is_constant_evaluated()) return BitCast<long double>(bytes);
  long double x;
  std::memcpy(&x, &bytes, sizeof x);
  return x;
}
inline ExtendedBits ToBits(Extended x) noexcept {
  detail::LongDoubleBytes bytes;
  std::memcpy(&bytes, &x, 10);
  return {bytes.signAndExponent, bytes.significand};
}
constexpr Extended ToExtended(double x) noexcept { return x; }
inline double ToDouble(Extended x) noexcept { return static_cast<double>(x); }
inline Extended Abs(Extended x) noexcept { return std::fabs(x); }
inline Extended Sqrt(Extended x) noexcept { return std::sqrt(x); }
inline Extended RoundToNearestInteger(Extended x) noexcept { return std::nearbyint(x); }
inline Extended Truncate(Extended x) noexcept { return std::trunc(x); }
inline std::int64_t TruncateToInteger(Extended x) noexcept {
  // outside the 64 bits the x87 gives its integer indefinite, which a cast would leave undefined
  if (!(std::fabs(x) < 0x1p63L)) return INT64_MIN;
  return static_cast<std::int64_t>(x);
}
// By comparison, as the x87 sees it: an unsupported encoding is unordered, as a NaN is.
inline bool IsNaN(Extended x) noexcept { return x != x; }
inline bool IsInfinite(Extended x) noexcept { return std::fabs(x) == __builtin_huge_vall(); }

#else

using Extended = SoftExtended;
inline constexpr bool kHardwareExtended = false;

constexpr Extended FromBits(ExtendedBits bits) noexcept { return SoftExtended::FromBits(bits); }
constexpr Extended ToExtended(double x) noexcept { return x; }

#endif

constexpr Extended DefaultNaN() noexcept { return FromBits(kDefaultNaNBits); }

}  // namespace mirvane::numeric
