// Every operation unpacks its operands, settles the special cases (NaNs, infinities, zeros,
// invalid operations) and forms the exact result, or one with the bits below the last kept bit
// folded into a sticky bit; RoundAndPack alone rounds it to the format.
#include "numeric/soft_extended.h"

#include <cmath>

namespace mirvane::numeric {

namespace {

__extension__ using UInt128 = unsigned __int128;

constexpr int kBias = 16383;
constexpr int kMaxField = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// Encodings the x87 rejects as operands: unnormals (integer bit clear under a non-zero, non-maximal
// exponent), pseudo-NaNs and pseudo-infinities (the same under the maximal exponent). Every
// operation on one is invalid and gives the default NaN.
enum class Kind { Zero, Finite, Infinity, NaN, Unsupported };

struct Operand {
  Kind kind = Kind::Zero;
  bool negative = false;
  int exponent = 0;               // biased; below 1 for a denormal, once normalized
  std::uint64_t significand = 0;  // integer bit set when finite
  ExtendedBits bits{};
};

// Denormals and pseudo-denormals (exponent field 0) are finite, at the scale of field 1.
Operand Unpack(SoftExtended x) noexcept {
  Operand operand;
  operand.bits = x.Bits();
  operand.negative = (operand.bits.signAndExponent & 0x8000U) != 0;
  const int field = operand.bits.signAndExponent & kMaxField;
  const std::uint64_t m = operand.bits.significand;
  if (field == kMaxField) {
    if ((m & kIntegerBit) == 0) {
      operand.kind = Kind::Unsupported;
    } else {
      operand.kind = m == kIntegerBit ? Kind::Infinity : Kind::NaN;
    }
  } else if (field == 0) {
    if (m != 0) {
      const int shift = std::countl_zero(m);
      operand.kind = Kind::Finite;
      operand.exponent = 1 - shift;
      operand.significand = m << shift;
    }
  } else if ((m & kIntegerBit) == 0) {
    operand.kind = Kind::Unsupported;
  } else {
    operand.kind = Kind::Finite;
    operand.exponent = field;
    operand.significand = m;
  }
  return operand;
}

SoftExtended Pack(bool negative, int field, std::uint64_t significand) noexcept {
  return SoftExtended::FromBits(
      {static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | static_cast<unsigned>(field)), significand});
}

SoftExtended Zero(bool negative) noexcept { return Pack(negative, 0, 0); }
SoftExtended Infinity(bool negative) noexcept { return Pack(negative, kMaxField, kIntegerBit); }
SoftExtended DefaultNaN() noexcept { return SoftExtended::FromBits(kDefaultNaNBits); }

SoftExtended Quieted(const Operand& nan) noexcept {
  return SoftExtended::FromBits({nan.bits.signAndExponent, nan.bits.significand | kQuietBit});
}

bool IsQuiet(const Operand& nan) noexcept { return (nan.bits.significand & kQuietBit) != 0; }

// The NaN an operation on two operands passes on, at least one of them a NaN: a quiet one before a
// signalling one, else the larger significand, else the positive one; quieted.
SoftExtended PropagateNaN(const Operand& a, const Operand& b) noexcept {
  if (a.kind != Kind::NaN) return Quieted(b);
  if (b.kind != Kind::NaN) return Quieted(a);
  if (IsQuiet(a) != IsQuiet(b)) return IsQuiet(a) ? Quieted(a) : Quieted(b);
  if (a.bits.significand != b.bits.significand) {
    return a.bits.significand > b.bits.significand ? Quieted(a) : Quieted(b);
  }
  return a.negative ? Quieted(b) : Quieted(a);
}

// The result of a two-operand operation when an operand is not a number; nothing otherwise.
bool NotANumberResult(const Operand& a, const Operand& b, SoftExtended& result) noexcept {
  if (a.kind == Kind::Unsupported || b.kind == Kind::Unsupported) {
    result = DefaultNaN();
    return true;
  }
  if (a.kind == Kind::NaN || b.kind == Kind::NaN) {
    result = PropagateNaN(a, b);
    return true;
  }
  return false;
}

int CountLeadingZeros(UInt128 value) noexcept {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// value >> shift, with any bit shifted out kept as a set lowest bit.
UInt128 ShiftRightSticky(UInt128 value, int shift) noexcept {
  if (shift <= 0) return value;
  if (shift >= 128) return value != 0 ? 1 : 0;
  const bool lost = (value << (128 - shift)) != 0;
  return (value >> shift) | (lost ? 1 : 0);
}

// The upper half of `significand` rounded to nearest, ties to even, by its lower half: up to 2^64.
UInt128 RoundedUpperHalf(UInt128 significand) noexcept {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const auto upper = static_cast<std::uint64_t>(significand >> 64);
  const auto lower = static_cast<std::uint64_t>(significand);
  const bool up = lower > kHalf || (lower == kHalf && (upper & 1U) != 0);
  return UInt128{upper} + (up ? 1 : 0);
}

// The one rounding of the format: sign × significand × 2^(exponent − 16383 − 127), for a non-zero
// significand and any exponent, rounded to 64 bits, to infinity above the largest finite value, and
// to a denormal (rounded once, at its own last bit) below the smallest normal one.
SoftExtended RoundAndPack(bool negative, int exponent, UInt128 significand) noexcept {
  const int shift = CountLeadingZeros(significand);
  significand <<= shift;
  exponent -= shift;
  if (exponent >= 1) {
    UInt128 rounded = RoundedUpperHalf(significand);
    if ((rounded >> 64) != 0) {  // carried out: 2^64 is the next power of two
      rounded = kIntegerBit;
      ++exponent;
    }
    if (exponent >= kMaxField) return Infinity(negative);
    return Pack(negative, exponent, static_cast<std::uint64_t>(rounded));
  }
  // A denormal: at the scale of exponent 1, where it cannot carry out; a carry into the integer bit
  // makes it normal.
  const auto rounded = static_cast<std::uint64_t>(RoundedUpperHalf(ShiftRightSticky(significand, 1 - exponent)));
  return Pack(negative, (rounded & kIntegerBit) != 0 ? 1 : 0, rounded);
}

// The finite operand again, as an exact result: a pseudo-denormal comes out normal.
SoftExtended Repacked(const Operand& x) noexcept {
  return RoundAndPack(x.negative, x.exponent + 64, x.significand);
}

SoftExtended Add(const Operand& a, Operand b) noexcept {
  if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
    if (a.kind == Kind::Infinity && b.kind == Kind::Infinity && a.negative != b.negative) return DefaultNaN();
    return Infinity(a.kind == Kind::Infinity ? a.negative : b.negative);
  }
  if (a.kind == Kind::Zero && b.kind == Kind::Zero) return Zero(a.negative && b.negative);
  if (a.kind == Kind::Zero) return Repacked(b);
  if (b.kind == Kind::Zero) return Repacked(a);

  const Operand& larger = a.exponent >= b.exponent ? a : b;
  const Operand& smaller = a.exponent >= b.exponent ? b : a;
  // Both significands from bit 126 down, one bit of room for a carry.
  UInt128 big = UInt128{larger.significand} << 63;
  const UInt128 small = ShiftRightSticky(UInt128{smaller.significand} << 63, larger.exponent - smaller.exponent);
  bool negative = larger.negative;
  if (larger.negative == smaller.negative) {
    big += small;
  } else if (big > small) {
    big -= small;
  } else if (big < small) {
    big = small - big;
    negative = smaller.negative;
  } else {
    return Zero(false);  // an exact cancellation is +0 under rounding to nearest
  }
  return RoundAndPack(negative, larger.exponent + 1, big);
}

SoftExtended Multiply(const Operand& a, const Operand& b) noexcept {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
    if (a.kind == Kind::Zero || b.kind == Kind::Zero) return DefaultNaN();
    return Infinity(negative);
  }
  if (a.kind == Kind::Zero || b.kind == Kind::Zero) return Zero(negative);
  const UInt128 product = UInt128{a.significand} * b.significand;
  return RoundAndPack(negative, a.exponent + b.exponent - kBias + 1, product);
}

SoftExtended Divide(const Operand& a, const Operand& b) noexcept {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinity) return b.kind == Kind::Infinity ? DefaultNaN() : Infinity(negative);
  if (b.kind == Kind::Infinity) return Zero(negative);
  if (a.kind == Kind::Zero) return b.kind == Kind::Zero ? DefaultNaN() : Zero(negative);
  if (b.kind == Kind::Zero) return Infinity(negative);
  // 64 quotient bits from the first division (the dividend shifted so that they are exactly 64),
  // 64 more from the remainder, and the last remainder as the sticky bit.
  const int shift = a.significand >= b.significand ? 63 : 64;
  const UInt128 dividend = UInt128{a.significand} << shift;
  const auto high = static_cast<std::uint64_t>(dividend / b.significand);
  const UInt128 remainder = dividend % b.significand;
  const UInt128 next = remainder << 64;
  const auto low = static_cast<std::uint64_t>(next / b.significand);
  const bool sticky = next % b.significand != 0;
  const UInt128 quotient = (UInt128{high} << 64) | low | (sticky ? 1 : 0);
  return RoundAndPack(negative, a.exponent - b.exponent + kBias + 63 - shift, quotient);
}

// floor(sqrt(n)) for 2^126 ≤ n < 2^128. A double estimate is good to about 2^-52, one Newton
// step brings it within a unit, and exact integer checks settle the last one.
std::uint64_t IntegerSquareRoot(UInt128 n) noexcept {
  const double top = static_cast<double>(static_cast<std::uint64_t>(n >> 64));
  const double estimate = std::sqrt(top) * 0x1p32;
  UInt128 root = estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
  root = (root + n / root) / 2;
  if (root > ~std::uint64_t{0}) root = ~std::uint64_t{0};
  while (root * root > n) --root;
  while (root < ~std::uint64_t{0} && (root + 1) * (root + 1) <= n) ++root;
  return static_cast<std::uint64_t>(root);
}

enum class Rounding { ToNearestEven, TowardZero };

// |x| < 2^63 to an integer magnitude by the given rounding.
std::uint64_t RoundedMagnitude(const Operand& x, Rounding rounding) noexcept {
  const int unbiased = x.exponent - kBias;
  if (unbiased < -1) return 0;  // below 1/2
  if (unbiased == -1) {         // [1/2, 1)
    return rounding == Rounding::ToNearestEven && x.significand != kIntegerBit ? 1 : 0;
  }
  const int fractionBits = 63 - unbiased;
  const std::uint64_t integer = x.significand >> fractionBits;
  if (fractionBits == 0 || rounding == Rounding::TowardZero) return integer;
  const std::uint64_t fraction = x.significand & ((std::uint64_t{1} << fractionBits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
  const bool up = fraction > half || (fraction == half && (integer & 1U) != 0);
  return integer + (up ? 1 : 0);
}

SoftExtended RoundToInteger(SoftExtended value, Rounding rounding) noexcept {
  const Operand x = Unpack(value);
  switch (x.kind) {
    case Kind::Unsupported: return DefaultNaN();
    case Kind::NaN: return Quieted(x);
    case Kind::Zero:
    case Kind::Infinity: return value;
    case Kind::Finite: break;
  }
  if (x.exponent - kBias >= 63) return value;  // no fraction bits
  const std::uint64_t magnitude = RoundedMagnitude(x, rounding);
  if (magnitude == 0) return Zero(x.negative);
  return RoundAndPack(x.negative, kBias + 127, magnitude);
}

// Double's own rounding of significand × 2^(unbiased − 63): 53 bits, to infinity above the largest
// double, to a denormal (rounded once) below 2^-1022.
double RoundAndPackDouble(bool negative, int unbiased, std::uint64_t significand) noexcept {
  constexpr int kDroppedBits = 64 - 53;
  const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
  const int field = unbiased + 1023;
  if (field >= 0x7FF) return BitCast<double>(sign | std::uint64_t{0x7FF} << 52);
  const int shift = kDroppedBits + (field < 1 ? 1 - field : 0);
  const auto rounded = static_cast<std::uint64_t>(RoundedUpperHalf(ShiftRightSticky(UInt128{significand} << 64, shift)));
  // `rounded` has the integer bit at 2^52 (or none, for a denormal) and is at most 2^53: adding it
  // at the field's place lets a carry raise the exponent, up to infinity, and turns a denormal
  // rounded up to 2^52 into the smallest normal.
  if (field < 1) return BitCast<double>(sign | rounded);
  return BitCast<double>(sign + (static_cast<std::uint64_t>(field - 1) << 52) + rounded);
}

}  // namespace

SoftExtended operator+(SoftExtended a, SoftExtended b) noexcept {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  SoftExtended result;
  if (NotANumberResult(x, y, result)) return result;
  return Add(x, y);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) noexcept {
  const Operand x = Unpack(a);
  Operand y = Unpack(b);
  SoftExtended result;
  if (NotANumberResult(x, y, result)) return result;  // the NaN as it was, not negated
  y.negative = !y.negative;
  return Add(x, y);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) noexcept {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  SoftExtended result;
  if (NotANumberResult(x, y, result)) return result;
  return Multiply(x, y);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) noexcept {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  SoftExtended result;
  if (NotANumberResult(x, y, result)) return result;
  return Divide(x, y);
}

namespace {

enum class Order { Less, Equal, Greater, Unordered };

Order Compare(SoftExtended a, SoftExtended b) noexcept {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  const auto unordered = [](const Operand& o) { return o.kind == Kind::NaN || o.kind == Kind::Unsupported; };
  if (unordered(x) || unordered(y)) return Order::Unordered;
  if (x.kind == Kind::Zero && y.kind == Kind::Zero) return Order::Equal;
  if (x.negative != y.negative) return x.negative ? Order::Less : Order::Greater;
  // Same sign: compare magnitudes, zero below everything and infinity above.
  const auto rank = [](const Operand& o) {
    if (o.kind == Kind::Zero) return 0;
    return o.kind == Kind::Infinity ? 2 : 1;
  };
  Order magnitude = Order::Equal;
  if (rank(x) != rank(y)) {
    magnitude = rank(x) < rank(y) ? Order::Less : Order::Greater;
  } else if (x.kind == Kind::Finite) {
    if (x.exponent != y.exponent) {
      magnitude = x.exponent < y.exponent ? Order::Less : Order::Greater;
    } else if (x.significand != y.significand) {
      magnitude = x.significand < y.significand ? Order::Less : Order::Greater;
    }
  }
  if (!x.negative || magnitude == Order::Equal) return magnitude;
  return magnitude == Order::Less ? Order::Greater : Order::Less;
}

}  // namespace

bool operator==(SoftExtended a, SoftExtended b) noexcept { return Compare(a, b) == Order::Equal; }
bool operator<(SoftExtended a, SoftExtended b) noexcept { return Compare(a, b) == Order::Less; }
bool operator<=(SoftExtended a, SoftExtended b) noexcept {
  const Order order = Compare(a, b);
  return order == Order::Less || order == Order::Equal;
}

SoftExtended::operator double() const noexcept { return ToDouble(*this); }

double ToDouble(SoftExtended value) noexcept {
  const Operand x = Unpack(value);
  const std::uint64_t sign = x.negative ? std::uint64_t{1} << 63 : 0;
  constexpr std::uint64_t kDoubleExponent = std::uint64_t{0x7FF} << 52;
  constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << 51;
  switch (x.kind) {
    case Kind::Unsupported: return BitCast<double>(std::uint64_t{0xFFF8} << 48);
    case Kind::NaN:  // the payload's upper bits, quieted
      return BitCast<double>(sign | kDoubleExponent | kDoubleQuietBit |
                                   ((x.bits.significand & ~kIntegerBit) >> 11));
    case Kind::Infinity: return BitCast<double>(sign | kDoubleExponent);
    case Kind::Zero: return BitCast<double>(sign);
    case Kind::Finite: break;
  }
  return RoundAndPackDouble(x.negative, x.exponent - kBias, x.significand);
}

SoftExtended Sqrt(SoftExtended value) noexcept {
  const Operand x = Unpack(value);
  switch (x.kind) {
    case Kind::Unsupported: return DefaultNaN();
    case Kind::NaN: return Quieted(x);
    case Kind::Zero: return value;  // sqrt(-0) is -0
    case Kind::Infinity: return x.negative ? DefaultNaN() : value;
    case Kind::Finite: break;
  }
  if (x.negative) return DefaultNaN();
  // x = significand × 2^power with an even power; the root of the 127- or 128-bit integer
  // significand × 2^(64 or 63) has exactly 64 bits.
  const int power = x.exponent - kBias - 63;
  const int shift = power % 2 == 0 ? 64 : 63;
  const UInt128 n = UInt128{x.significand} << shift;
  const std::uint64_t root = IntegerSquareRoot(n);
  const UInt128 remainder = n - UInt128{root} * root;
  // No root of an integer lies half-way between two integers, so above half is simply remainder > root.
  std::uint64_t below = 0;
  if (remainder > root) {
    below = kIntegerBit | 1;
  } else if (remainder != 0) {
    below = 1;
  }
  const UInt128 significand = (UInt128{root} << 64) | below;
  return RoundAndPack(false, (power - shift) / 2 + kBias + 63, significand);
}

SoftExtended RoundToNearestInteger(SoftExtended x) noexcept { return RoundToInteger(x, Rounding::ToNearestEven); }
SoftExtended Truncate(SoftExtended x) noexcept { return RoundToInteger(x, Rounding::TowardZero); }

std::int64_t TruncateToInteger(SoftExtended value) noexcept {
  constexpr std::int64_t kIndefinite = INT64_MIN;
  const Operand x = Unpack(value);
  if (x.kind == Kind::Zero) return 0;
  if (x.kind != Kind::Finite) return kIndefinite;
  if (x.exponent - kBias >= 63) return kIndefinite;  // -2^63 itself is the same bits
  const auto magnitude = static_cast<std::int64_t>(RoundedMagnitude(x, Rounding::TowardZero));
  return x.negative ? -magnitude : magnitude;
}

bool IsNaN(SoftExtended x) noexcept {
  const Kind kind = Unpack(x).kind;
  return kind == Kind::NaN || kind == Kind::Unsupported;
}

bool IsInfinite(SoftExtended x) noexcept { return Unpack(x).kind == Kind::Infinity; }

}  // namespace mirvane::numeric
