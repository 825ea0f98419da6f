// The x87 extended format computed in software: sign, 15-bit biased exponent and a 64-bit
// significand with an explicit integer bit, every operation rounding to nearest-even at 64 bits
// with all exceptions masked, as the x87 does under control word 0x133F. Its results are the
// x87's to the last bit, NaNs, denormals, unnormals and pseudo-denormals included.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

namespace mirvane::numeric {

// std::bit_cast, which Emscripten's C++ library does not have yet; every supported compiler has the
// builtin behind it.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

// The fields of an extended value: the sign in the top bit of signAndExponent, the exponent
// (bias 16383) in its low 15 bits, and the significand, whose top bit is the integer bit.
struct ExtendedBits {
  std::uint16_t signAndExponent;
  std::uint64_t significand;

  friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

// The x87's answer to an invalid operation ("real indefinite"): negative, quiet, no payload.
inline constexpr ExtendedBits kDefaultNaNBits{0xFFFF, 0xC000000000000000};

class SoftExtended {
 public:
  constexpr SoftExtended() noexcept = default;  // +0

  // Implicit and exact, as for long double. A signalling NaN comes in quieted, as the x87 loads it.
  constexpr SoftExtended(double value) noexcept : SoftExtended(FromDouble(value)) {}
  template <std::integral Integer>
  constexpr SoftExtended(Integer value) noexcept : SoftExtended(FromInteger(value)) {}

  static constexpr SoftExtended FromBits(ExtendedBits bits) noexcept {
    SoftExtended value;
    value.significand_ = bits.significand;
    value.signAndExponent_ = bits.signAndExponent;
    return value;
  }
  constexpr ExtendedBits Bits() const noexcept { return {signAndExponent_, significand_}; }

  explicit operator double() const noexcept;

  friend SoftExtended operator+(SoftExtended a, SoftExtended b) noexcept;
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) noexcept;
  friend SoftExtended operator*(SoftExtended a, SoftExtended b) noexcept;
  friend SoftExtended operator/(SoftExtended a, SoftExtended b) noexcept;
  // Only the sign bit changes, whatever the value: a NaN is not quieted.
  friend constexpr SoftExtended operator-(SoftExtended a) noexcept {
    a.signAndExponent_ = static_cast<std::uint16_t>(a.signAndExponent_ ^ 0x8000U);
    return a;
  }
  SoftExtended& operator+=(SoftExtended other) noexcept { return *this = *this + other; }
  SoftExtended& operator-=(SoftExtended other) noexcept { return *this = *this - other; }
  SoftExtended& operator*=(SoftExtended other) noexcept { return *this = *this * other; }
  SoftExtended& operator/=(SoftExtended other) noexcept { return *this = *this / other; }

  // A NaN or an unsupported encoding (unnormal, pseudo-NaN, pseudo-infinity) compares unordered:
  // every relation is false but !=. Zeros of both signs are equal.
  friend bool operator==(SoftExtended a, SoftExtended b) noexcept;
  friend bool operator<(SoftExtended a, SoftExtended b) noexcept;
  friend bool operator<=(SoftExtended a, SoftExtended b) noexcept;
  friend bool operator>(SoftExtended a, SoftExtended b) noexcept { return b < a; }
  friend bool operator>=(SoftExtended a, SoftExtended b) noexcept { return b <= a; }

 private:
  static constexpr int kBias = 16383;

  static constexpr SoftExtended Make(bool negative, int exponentField, std::uint64_t significand) noexcept {
    return FromBits({static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | static_cast<unsigned>(exponentField)),
                     significand});
  }

  static constexpr SoftExtended FromMagnitude(bool negative, std::uint64_t magnitude) noexcept {
    if (magnitude == 0) return Make(negative, 0, 0);
    const int shift = std::countl_zero(magnitude);
    return Make(negative, kBias + 63 - shift, magnitude << shift);
  }

  template <std::integral Integer>
  static constexpr SoftExtended FromInteger(Integer value) noexcept {
    if constexpr (std::signed_integral<Integer>) {
      const bool negative = value < 0;
      const auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
      return FromMagnitude(negative, negative ? 0 - bits : bits);
    } else {
      return FromMagnitude(false, static_cast<std::uint64_t>(value));
    }
  }

  static constexpr SoftExtended FromDouble(double value) noexcept {
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & kFractionMask;
    if (field == 0x7FF) {
      constexpr std::uint64_t kIntegerAndQuietBits = std::uint64_t{3} << 62;
      if (fraction == 0) return Make(negative, 0x7FFF, std::uint64_t{1} << 63);
      return Make(negative, 0x7FFF, kIntegerAndQuietBits | fraction << 11);
    }
    if (field == 0) {  // zero or a denormal double, which is normal here
      if (fraction == 0) return Make(negative, 0, 0);
      const int shift = std::countl_zero(fraction);
      return Make(negative, kBias - 1011 - shift, fraction << shift);
    }
    return Make(negative, field - 1023 + kBias, (std::uint64_t{1} << 63) | fraction << 11);
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

constexpr ExtendedBits ToBits(SoftExtended x) noexcept { return x.Bits(); }
double ToDouble(SoftExtended x) noexcept;  // rounded to nearest-even, overflow to infinity
// The sign bit cleared, whatever the value.
constexpr SoftExtended Abs(SoftExtended x) noexcept {
  const ExtendedBits bits = x.Bits();
  return SoftExtended::FromBits({static_cast<std::uint16_t>(bits.signAndExponent & 0x7FFFU), bits.significand});
}
SoftExtended Sqrt(SoftExtended x) noexcept;  // correctly rounded; a negative x is invalid: NaN
SoftExtended RoundToNearestInteger(SoftExtended x) noexcept;  // ties to even
SoftExtended Truncate(SoftExtended x) noexcept;  // towards zero
// Towards zero; a NaN, an unsupported encoding or a value outside the 64 bits gives -2^63, the
// x87's integer indefinite.
std::int64_t TruncateToInteger(SoftExtended x) noexcept;
bool IsNaN(SoftExtended x) noexcept;  // unordered with itself: a NaN or an unsupported encoding
bool IsInfinite(SoftExtended x) noexcept;

}  // namespace mirvane::numeric
