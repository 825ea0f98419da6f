// The software extended type against the x87 itself, operation by operation: every result's 80
// bits must be the same. Operands come from random bit patterns (unnormals, pseudo-denormals,
// pseudo-NaNs and NaN payloads included), the edges of the format, and shapes made to land the
// result where rounding is delicate: across a power of two, at an exact half in the 65th bit,
// into the denormals, onto the smallest denormal and past the largest finite value.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "numeric/extended.h"

namespace mirvane::numeric {
namespace {

static_assert(kHardwareExtended, "the reference is the x87");

constexpr int kBias = kExponentBias;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kOperandsPerShape = 40000;

SoftExtended Soft(Extended x) { return SoftExtended::FromBits(ToBits(x)); }

std::string Hex(ExtendedBits bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64, bits.signAndExponent, bits.significand);
  return text;
}

std::string Hex(double x) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, std::bit_cast<std::uint64_t>(x));
  return text;
}

std::string Hex(std::uint64_t x) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, x);
  return text;
}

class Tally {
 public:
  template <typename Value>
  void Expect(const std::string& operation, const Value& soft, const Value& hard) {
    ++cases_;
    if (soft == hard) return;
    if (++failures_ > 30) return;  // enough to see the pattern
    ADD_FAILURE() << operation << ": software " << Show(soft) << ", x87 " << Show(hard);
  }
  void ExpectBits(const std::string& operation, SoftExtended soft, Extended hard) {
    Expect(operation, ToBits(soft), ToBits(hard));
  }
  void ExpectBits(const std::string& operation, double soft, double hard) {
    Expect(operation, std::bit_cast<std::uint64_t>(soft), std::bit_cast<std::uint64_t>(hard));
  }
  // How many ran, for the log.
  void Report(const char* what) const {
    std::printf("%s: %lld cases, %lld with other bits than the x87's\n", what, cases_, failures_);
  }

 private:
  static std::string Show(ExtendedBits bits) { return Hex(bits); }
  static std::string Show(std::uint64_t x) { return Hex(x); }
  static std::string Show(std::int64_t x) { return std::to_string(x); }
  static std::string Show(int x) { return std::to_string(x); }
  static std::string Show(bool x) { return x ? "true" : "false"; }

  long long cases_ = 0;
  long long failures_ = 0;
};

class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  Extended Arbitrary() { return Make(static_cast<std::uint16_t>(random_()), random_()); }

  // The fields that matter: the ends of the exponent range, zero, one, the maximal field; and
  // significands of one bit, all bits, long runs, the integer bit alone or cleared.
  Extended Edge() {
    static constexpr std::array<int, 12> kFields = {0, 1, 2, 3, 63, 64, kBias - 1, kBias, kBias + 1,
                                                    0x7FFD, 0x7FFE, 0x7FFF};
    static constexpr std::array<std::uint64_t, 10> kSignificands = {
        0, kIntegerBit, kIntegerBit | 1, ~std::uint64_t{0}, 1, 0x4000000000000000, 0xC000000000000000,
        0x7FFFFFFFFFFFFFFF, 0xFFFFFFFF00000000, 0x80000000FFFFFFFF};
    const int field = kFields[Below(kFields.size())];
    std::uint64_t significand = kSignificands[Below(kSignificands.size())];
    if (Chance(4)) significand ^= std::uint64_t{1} << Below(64);
    return Make(static_cast<std::uint16_t>(field | (Chance(2) ? 0x8000 : 0)), significand);
  }

  // A normal value with its field between `low` and `high`; one in three has a short significand
  // (trailing zeros), which makes exact results and exact halves likely.
  Extended Normal(int low = 1, int high = 0x7FFE) {
    const int field = low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1)));
    std::uint64_t significand = random_() | kIntegerBit;
    if (Chance(3)) significand &= ~std::uint64_t{0} << Below(64);
    return Make(static_cast<std::uint16_t>(field | (Chance(2) ? 0x8000 : 0)), significand);
  }

  Extended Any() {
    switch (Below(4)) {
      case 0: return Arbitrary();
      case 1: return Edge();
      default: return Normal();
    }
  }

  int FieldOf(Extended x) const { return ToBits(x).signAndExponent & 0x7FFF; }
  int Clamp(int field) const { return field < 1 ? 1 : field > 0x7FFE ? 0x7FFE : field; }
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  bool Chance(std::uint64_t oneIn) { return Below(oneIn) == 0; }
  std::uint64_t Bits() { return random_(); }

  static Extended Make(std::uint16_t signAndExponent, std::uint64_t significand) {
    return FromBits({signAndExponent, significand});
  }

 private:
  std::mt19937_64 random_;
};

void CheckArithmetic(Extended a, Extended b, Tally& tally) {
  const std::string operands = "(" + Hex(ToBits(a)) + ", " + Hex(ToBits(b)) + ")";
  const SoftExtended x = Soft(a);
  const SoftExtended y = Soft(b);
  tally.ExpectBits("add" + operands, x + y, a + b);
  tally.ExpectBits("subtract" + operands, x - y, a - b);
  tally.ExpectBits("multiply" + operands, x * y, a * b);
  tally.ExpectBits("divide" + operands, x / y, a / b);
  const auto relations = [](auto p, auto q) {
    return (p == q) | (p != q) << 1 | (p < q) << 2 | (p <= q) << 3 | (p > q) << 4 | (p >= q) << 5;
  };
  tally.Expect("compare" + operands, relations(x, y), relations(a, b));
}

void CheckUnary(Extended a, Tally& tally) {
  const std::string operand = "(" + Hex(ToBits(a)) + ")";
  const SoftExtended x = Soft(a);
  tally.ExpectBits("negate" + operand, -x, -a);
  tally.ExpectBits("abs" + operand, Abs(x), Abs(a));
  tally.ExpectBits("sqrt" + operand, Sqrt(x), Sqrt(a));
  tally.ExpectBits("round" + operand, RoundToNearestInteger(x), RoundToNearestInteger(a));
  tally.ExpectBits("truncate" + operand, Truncate(x), Truncate(a));
  tally.Expect("to integer" + operand, TruncateToInteger(x), TruncateToInteger(a));
  tally.ExpectBits("to double" + operand, ToDouble(x), ToDouble(a));
  tally.Expect("is NaN" + operand, IsNaN(x), IsNaN(a));
  tally.Expect("is infinite" + operand, IsInfinite(x), IsInfinite(a));
}

TEST(SoftExtendedAgainstX87, ArithmeticAndComparisonOnEveryShapeOfOperands) {
  Operands next(16445);
  Tally tally;
  for (int i = 0; i < kOperandsPerShape; ++i) {
    // anything against anything
    CheckArithmetic(next.Any(), next.Any(), tally);
    CheckArithmetic(next.Arbitrary(), next.Arbitrary(), tally);
    CheckArithmetic(next.Edge(), next.Edge(), tally);

    // close exponents: cancellation, and carries across a power of two
    const Extended a = next.Normal();
    const int near = next.Clamp(next.FieldOf(a) + static_cast<int>(next.Below(5)) - 2);
    CheckArithmetic(a, next.Normal(near, near), tally);
    // exact halves and near-halves in the 65th bit of a sum
    const int belowBy = next.Clamp(next.FieldOf(a) - 62 - static_cast<int>(next.Below(5)));
    const std::uint64_t halfPattern = next.Chance(2) ? kIntegerBit : kIntegerBit | next.Bits() >> next.Below(64);
    CheckArithmetic(a, Operands::Make(static_cast<std::uint16_t>(belowBy | (next.Chance(2) ? 0x8000 : 0)), halfPattern),
                    tally);

    // products and quotients landing among the denormals, on the smallest one, and just below
    // and above the smallest normal
    const Extended p = next.Normal();
    const int tiny = -66 + static_cast<int>(next.Below(70));
    CheckArithmetic(p, next.Normal(next.Clamp(tiny - next.FieldOf(p) + kBias), next.Clamp(tiny - next.FieldOf(p) + kBias)),
                    tally);
    const int quotientField = next.Clamp(next.FieldOf(p) - tiny + kBias);
    CheckArithmetic(p, next.Normal(quotientField, quotientField), tally);
    // ... and around the largest finite value
    const int huge = 0x7FFC + static_cast<int>(next.Below(4));
    CheckArithmetic(p, next.Normal(next.Clamp(huge - next.FieldOf(p) + kBias), next.Clamp(huge - next.FieldOf(p) + kBias)),
                    tally);
    // denormal operands
    CheckArithmetic(next.Normal(), Operands::Make(static_cast<std::uint16_t>(next.Chance(2) ? 0x8000 : 0),
                                                  next.Bits() >> next.Below(64)), tally);
  }
  tally.Report("arithmetic and comparison");
}

TEST(SoftExtendedAgainstX87, OneOperandOperationsOnEveryShapeOfOperand) {
  Operands next(1133);
  Tally tally;
  for (int i = 0; i < kOperandsPerShape; ++i) {
    CheckUnary(next.Any(), tally);
    CheckUnary(next.Arbitrary(), tally);
    CheckUnary(next.Edge(), tally);
    // around the integers: fields from 2^-3 to 2^64, halves and near-halves included
    const int field = kBias - 3 + static_cast<int>(next.Below(68));
    std::uint64_t significand = next.Bits() | kIntegerBit;
    const int fractionBits = 63 - (field - kBias);
    if (fractionBits > 0 && fractionBits < 64 && next.Chance(2)) {
      significand = (significand >> fractionBits << fractionBits) | std::uint64_t{1} << (fractionBits - 1);
      if (next.Chance(3)) significand += next.Chance(2) ? 1 : ~std::uint64_t{0};
    }
    CheckUnary(Operands::Make(static_cast<std::uint16_t>(field | (next.Chance(2) ? 0x8000 : 0)), significand), tally);
    // around double's range ends and its half-way points at the 54th bit
    const int doubleEdge = next.Chance(2) ? kBias - 1022 - static_cast<int>(next.Below(56))
                                         : kBias + 1022 + static_cast<int>(next.Below(3));
    std::uint64_t doubleSignificand = next.Bits() | kIntegerBit;
    if (next.Chance(2)) doubleSignificand = (doubleSignificand & ~std::uint64_t{0x7FF}) | 0x400;
    CheckUnary(Operands::Make(static_cast<std::uint16_t>(doubleEdge), doubleSignificand), tally);
  }
  tally.Report("one-operand operations");
}

TEST(SoftExtendedAgainstX87, ConversionsIn) {
  Operands next(1074);
  Tally tally;
  for (int i = 0; i < kOperandsPerShape * 4; ++i) {
    // any double bit pattern: denormals, infinities, quiet and signalling NaNs with payloads
    std::uint64_t pattern = next.Bits();
    if (next.Chance(4)) pattern = (pattern & 0x800FFFFFFFFFFFFF) | (next.Chance(2) ? 0 : 0x7FF0000000000000);
    const double d = std::bit_cast<double>(pattern);
    tally.ExpectBits("from double " + Hex(d), SoftExtended(d), ToExtended(d));
    const auto signedValue = static_cast<std::int64_t>(next.Bits() >> next.Below(64));
    const std::int64_t integer = next.Chance(2) ? -signedValue : signedValue;
    tally.ExpectBits("from int64 " + std::to_string(integer), SoftExtended(integer), static_cast<Extended>(integer));
    const std::uint64_t unsignedValue = next.Bits() >> next.Below(64);
    tally.ExpectBits("from uint64 " + std::to_string(unsignedValue), SoftExtended(unsignedValue),
                     static_cast<Extended>(unsignedValue));
  }
  for (const std::int64_t integer : {INT64_MIN, INT64_MAX, std::int64_t{0}, std::int64_t{-1}}) {
    tally.ExpectBits("from int64 " + std::to_string(integer), SoftExtended(integer), static_cast<Extended>(integer));
  }
  volatile Extended zero = 0;  // kept from the compiler, which would fold 0/0 to its own NaN
  const Extended invalid = zero / zero;
  tally.Expect("default NaN", ToBits(DefaultNaN()), ToBits(invalid));
  tally.ExpectBits("invalid operation", SoftExtended(0.0) / SoftExtended(0.0), invalid);
  tally.Report("conversions in");
}

}  // namespace
}  // namespace mirvane::numeric
