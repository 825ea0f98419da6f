/*
 * Checks ParseNumber on decimal and "&" radix texts, the records that ScanDecimal and ScanRadix
 * fill in, and Power and SquareRoot on edge values. Most tests are tables passed to ExpectParses,
 * which compares with SameValue so a zero's sign and NaN both count. The scan tests compare each
 * record field on its own so that a failure names the field. Magnitudes past 10^27 are held to a
 * relative bound instead of exact bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numeric/numeric.h"
#include "numeric/scan.h"
#include "numeric_test_support.h"

namespace mirvane::numeric {
namespace {

using testing_support::Fields;
using testing_support::kInfinity;
using testing_support::kNaN;
using testing_support::Quote;
using testing_support::SameValue;
using testing_support::Show;
using namespace std::string_literals;

// One table row: the text handed to ParseNumber and the value it must give, sign of zero included.
struct ParseCase {
  std::string text;
  Extended expected;
};

// Every case runs even after a failure, since EXPECT_TRUE does not stop the loop; SameValue tells
// -0.0 from 0.0, so {"-", -0.0} passes only if the sign is kept.
void ExpectParses(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    const Extended got = ParseNumber(c.text);
    EXPECT_TRUE(SameValue(got, c.expected))
        << "ParseNumber(" << Quote(c.text) << ") = " << Show(got) << ", expected " << Show(c.expected);
  }
}

// Without digits the result is a zero with the first sign read: "-" and "-+5" give -0.0, while
// "+-5" gives +0.0 because a second sign ends the text.
TEST(ParseNumber, TextWithoutANumberIsZero) {
  ExpectParses({
      {"", 0.0},
      {"   ", 0.0},
      {"abc", 0.0},
      {".", 0.0},
      {"+", 0.0},
      {"-", -0.0},
      {"\r5", 0.0},       // a carriage return is not skipped
      {"\v5", 0.0},
      {"\0" "5"s, 0.0},    // a zero byte is an ordinary non-digit
      {"e3", 0.0},
      {"E", 0.0},
      {"- 5", -0.0},
      {"--5", -0.0},
      {"+-5", 0.0},
      {"-+5", -0.0},
      {"-&H10", -0.0},     // no sign before "&": read as decimal
      {"0.000", 0.0},
      {"-0", -0.0},
      {"000e5", 0.0},
      {"0e99999", 0.0},
  });
}

// Reading stops at the first character that cannot continue the number, so a comma, a space, a
// second point or a zero byte ends it with the value read so far.
TEST(ParseNumber, ReadsTheLeadingDecimalNumber) {
  ExpectParses({
      {"3", 3.0},
      {"\t3.5", 3.5},
      {"\n \t 3.5", 3.5},
      {"3.5m", 3.5},
      {"3,5", 3.0},
      {"1 000", 1.0},
      {"1.2.3", Fields(0x3FFF, 0x999999999999999A)},  // 1.2
      {"+5", 5.0},
      {"-5", -5.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"007", 7.0},
      {"0.05", Fields(0x3FFA, 0xCCCCCCCCCCCCCCCD)},  // 0.05
      {"00.0012", Fields(0x3FF5, 0x9D495182A9930BE1)},  // 0.0012
      {"12.25m", 12.25},
      {"3.5\0" "9"s, 3.5},
      {"123456789012345678", Fields(0x4037, 0xDB4DA5D31879A700)},  // 123456789012345678.0
  });
}

// "d" and "D" mark an exponent as "e" and "E" do. A marker with no digits after it, or after its
// sign, is dropped and leaves the mantissa. The exponent ends at a point, so "1e5.5" is 1e5.
TEST(ParseNumber, ReadsExponents) {
  ExpectParses({
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"1d3", 1000.0},
      {"1D-3", Fields(0x3FF5, 0x83126E978D4FDF3B)},  // 0.001
      {"2.5e-1", 0.25},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1e-", 1.0},
      {"1ex", 1.0},
      {"1e+-3", 1.0},
      {"1e5.5", 100000.0},
      {".5e1", 5.0},
      {"5.e1", 50.0},
      {"-0.0e5", -0.0},
      {"1e0000000000000003", 1000.0},
      {"1e-0", 1.0},
  });
}

// Only the first 18 significant digits go into the mantissa, but every digit still moves the
// point: "12345678901234567899" keeps 123456789012345678, with 20 digits before the point, so it
// is scaled by 10^2.
TEST(ParseNumber, LongMantissasKeepEighteenDigits) {
  ExpectParses({
      // the 19th and 20th digits are dropped, not rounded
      {"12345678901234567899", Fields(0x403E, 0xAB54A98CEB1F0A78)},  // 12345678901234567800.0
      {"1234567890123456789.9", Fields(0x403B, 0x891087A3EF4C0860)},  // 1234567890123456780.0
      {"0.1234567890123456789", Fields(0x3FFB, 0xFCD6E9BA37B2F85D)},  // 0.123456789012345678
      {"999999999999999999999", Fields(0x4044, 0xD8D726B7177A7FF0)},  // 999999999999999999000.0
  });
}

// Q is the point position plus the exponent: "1e4932" has its point after one digit, so Q = 1 +
// 4932 = 4933. From there up the result is ±2^127, not infinity; from Q = -4933 down it is a zero
// with the text's sign.
TEST(ParseNumber, ExtremeMagnitudes) {
  const Extended two127 = Fields(0x407E, 0x8000000000000000);  // 0x1p127
  // "1e99999999" ends where "1e5000" does, because the scan clamps the exponent to 9999.
  ExpectParses({
      {"1e4932", two127},        // Q = 4933: the first magnitude beyond the extended range
      {"0.1e4933", two127},
      {"1e5000", two127},
      {"1e65540", two127},
      {"1e99999999", two127},
      {"-1e5000", -two127},
      {"1e-5000", 0.0},
      {"-1e-5000", -0.0},
      {"0.01e-4932", 0.0},      // Q = -4933
  });
  // Beyond 10^27 the factor is a product of rounded constants: close to, not always exactly,
  // the nearest value.
  const struct {
    const char* text;
    Extended nearest;
  } scaled[] = {
      {"1e400", Fields(0x452F, 0xDA763FC8CB9FF9E6)},  // 1e400
      {"9e4931", Fields(0x7FFE, 0xC1A83A6539A577B8)},  // 9e4931
      {"-1e-400", Fields(0xBACE, 0x95FE7E07C91EFAFA)},
      {"1e-4920", Fields(0x0027, 0x8A80C2F6DE9DAA7A)},  // 1e-4920
  };
  // The bound is relative, 2^-60, since exact bits are not expected past 10^27.
  for (const auto& c : scaled) {
    const Extended got = ParseNumber(c.text);
    EXPECT_LE(Abs(got / c.nearest - 1), 0x1p-60) << c.text << " -> " << Show(got);
  }
  // Q = -4932 is still scaled, into the denormal range, not flushed
  const Extended tiny = ParseNumber("1e-4933");
  EXPECT_GT(tiny, 0);
  EXPECT_LT(tiny, Fields(0x0002, 0xBE5B66ECBCE0B7B1));  // 1e-4931: 1e-4931
  // stored as a double, 1e400 becomes infinity
  EXPECT_EQ(ToDouble(ParseNumber("1e400")), std::numeric_limits<double>::infinity());
}

// "&H" reads base 16; "&O", "&Q" or a bare "&" read base 8; "&B" reads base 2, in either case. The
// number ends at the first digit not below the base, so "&B102" keeps "10", which is 2.
TEST(ParseNumber, RadixNotation) {
  ExpectParses({
      {"&H10", 16.0},
      {"&h1f", 31.0},
      {"&HfF", 255.0},
      {"&O17", 15.0},
      {"&o17", 15.0},
      {"&Q17", 15.0},
      {"&q17", 15.0},
      {"&17", 15.0},
      {"&B101", 5.0},
      {"  &H10", 16.0},
      {"&H", 0.0},
      {"&", 0.0},
      {"&HG", 0.0},
      {"&B2", 0.0},
      {"&O8", 0.0},
      {"&8", 0.0},
      {"&B102", 2.0},
      {"&H1Fz", 31.0},
      {"&Z1", 0.0},           // "Z" is a base-8 "digit" of value 35: not below the base
  });
}

// The width follows the digit count, a leading zero and the suffix, and its top bit is a sign:
// four hex digits fill 16 bits, so "&H8000" is -32768, but "&H0FFFF" has five digits and stays
// 65535. "&" widens 16-bit values, "&&" widens 32-bit ones.
TEST(ParseNumber, RadixWidths) {
  ExpectParses({
      {"&HFFFF", -1.0},
      {"&H0FFFF", 65535.0},
      {"&HFFFF&", 65535.0},
      {"&HFFFF?", 65535.0},
      {"&HFFFF%", -1.0},
      {"&H8000", -32768.0},
      {"&H7FFF", 32767.0},
      {"&H10000", 65536.0},
      {"&HFFFFFFFF", -1.0},
      {"&H80000000", -2147483648.0},
      {"&HFFFFFFFF&&", 4294967295.0},
      {"&HFFFFFFFF&", -1.0},          // "&" alone does not widen a 32-bit value
      {"&H0FFFFFFFF", 4294967295.0},
      {"&H100000000", 4294967296.0},
      {"&HFFFFFFFFFFFFFFFF", -1.0},
      {"&HFFFFFFFFFFFFFFFF?", 0.0},
      {"&H7FFFFFFFFFFFFFFF?", Fields(0x403D, 0xFFFFFFFFFFFFFFFE)},  // 9223372036854775807.0
      {"&HFFFF???", 65535.0},
      {"&H8000000000000000", -9223372036854775808.0},
      {"&H10000000000000000", 0.0},    // seventeen digits: a bit leaves the 64
      {"&H00000000000000001", 1.0},    // leading zeros shift out nothing
      {"&O1777777777777777777777", -1.0},
      {"&O2000000000000000000000", 0.0},
      {"&B1111111111111111", -1.0},
  });
}

// A text reads as mantissa · 10^(pointPosition + exponent − kept digits), leading zeros neither
// counted nor kept: "0.05" keeps 5 as one digit with pointPosition -1, so 5 · 10^(−1 + 0 − 1) =
// 0.05. The exponent is clamped to ±9999, and past 18 digits only digitCount grows.
TEST(DecimalScan, RecordsTheScanQuantities) {
  struct Case {
    std::string text;
    detail::DecimalScan expected;
  };
  const Case cases[] = {
      {"0.05", {.hasDigits = true, .mantissa = 5, .digitCount = 1, .pointPosition = -1}},
      {"-12.5e2", {.negative = true, .hasDigits = true, .mantissa = 125, .digitCount = 3,
                   .pointPosition = 2, .exponent = 2}},
      {"100", {.hasDigits = true, .mantissa = 100, .digitCount = 3, .pointPosition = 3}},
      {"0.000", {.hasDigits = true, .pointPosition = -3}},
      {"1e123456", {.hasDigits = true, .mantissa = 1, .digitCount = 1, .pointPosition = 1,
                    .exponent = 9999}},
      {"1e-123456", {.hasDigits = true, .mantissa = 1, .digitCount = 1, .pointPosition = 1,
                     .exponent = -9999}},
      {"1234567890123456789012.5", {.hasDigits = true, .mantissa = 123456789012345678,
                                    .digitCount = 23, .pointPosition = 22}},
      {"-", {.negative = true}},
  };
  // Each field is compared on its own, so a failure names both the field and the text.
  for (const Case& c : cases) {
    const detail::DecimalScan got = detail::ScanDecimal(c.text);
    EXPECT_EQ(got.negative, c.expected.negative) << c.text;
    EXPECT_EQ(got.hasDigits, c.expected.hasDigits) << c.text;
    EXPECT_EQ(got.mantissa, c.expected.mantissa) << c.text;
    EXPECT_EQ(got.digitCount, c.expected.digitCount) << c.text;
    EXPECT_EQ(got.pointPosition, c.expected.pointPosition) << c.text;
    EXPECT_EQ(got.exponent, c.expected.exponent) << c.text;
  }
}

// The record holds base, digits and suffix, with no width applied: a bare "&" reads base 8, a
// leading 0 digit sets firstDigitZero, and an overflowing accumulator is left at zero with
// overflow set. A suffix is read only after a digit.
TEST(RadixScan, RecordsBaseDigitsAndSuffix) {
  using enum detail::RadixSuffix;
  struct Case {
    std::string text;
    detail::RadixScan expected;
  };
  const Case cases[] = {
      {"&h1f", {.base = 16, .hasDigits = true, .accumulator = 31}},
      {"&HFFFF&", {.base = 16, .hasDigits = true, .suffix = Long, .accumulator = 65535}},
      {"&HFFFF&&", {.base = 16, .hasDigits = true, .suffix = Quad, .accumulator = 65535}},
      {"&O17%", {.base = 8, .hasDigits = true, .suffix = Integer, .accumulator = 15}},
      {"&017???", {.base = 8, .hasDigits = true, .firstDigitZero = true, .suffix = Unsigned, .accumulator = 15}},
      {"&B101x", {.base = 2, .hasDigits = true, .accumulator = 5}},
      {"&H10000000000000000", {.base = 16, .hasDigits = true, .overflow = true}},
      {"&H%", {.base = 16}},  // no digits: the suffix is not read
      {"&", {.base = 8}},
  };
  for (const Case& c : cases) {
    const detail::RadixScan got = detail::ScanRadix(c.text);
    EXPECT_EQ(got.base, c.expected.base) << c.text;
    EXPECT_EQ(got.hasDigits, c.expected.hasDigits) << c.text;
    EXPECT_EQ(got.overflow, c.expected.overflow) << c.text;
    EXPECT_EQ(got.firstDigitZero, c.expected.firstDigitZero) << c.text;
    EXPECT_EQ(got.suffix, c.expected.suffix) << c.text;
    EXPECT_EQ(got.accumulator, c.expected.accumulator) << c.text;
  }
}

// 100000 nines give 2^127 as "1e5000" does, 6000 zeros before the digit give 0, and of 50000
// threes only 18 are kept.
TEST(ParseNumber, ThousandsOfDigitsScanWithoutOverflow) {
  const std::string many = std::string(100000, '9') + ".5";
  EXPECT_TRUE(SameValue(ParseNumber(many), 0x1p127)) << "a 100000-digit integer";
  const std::string tiny = "0." + std::string(6000, '0') + "1";
  EXPECT_TRUE(SameValue(ParseNumber(tiny), 0.0)) << "6000 zeros after the point";
  const std::string longFraction = "1." + std::string(50000, '3') + "e2";
  EXPECT_TRUE(SameValue(ParseNumber(longFraction), Fields(0x4006, 0x855555555555553D))) << "50000 fraction digits";  // 133.333333333333333
}

// Shared by Power and SquareRoot; the SquareRoot table leaves the exponent at zero.
struct PowerCase {
  Extended base;
  Extended exponent;
  Extended expected;
};

// An exponent of zero gives 1 even for a NaN or infinite base, zero to a negative power is NaN,
// and too large a result is infinity.
TEST(Power, IntegralExponents) {
  const Extended nan = kNaN;
  const Extended inf = kInfinity;
  const PowerCase cases[] = {
      {-3, 2, 9},
      {0, 2, 0},
      {-0.0, 2, -0.0},  // zero comes back as itself
      {0, -1, nan},
      {nan, 0, 1},
      {inf, 0, 1},
      {2, 10, 1024},
      {2, -2, 0.25},
      {-2, 3, -8},
      {10, 4933, inf},
      {nan, 2, nan},
      {-inf, 2, inf},
      {Fields(0x66EC, 0xDC724CD44411AF53), 2, inf},  // 1e3000: 1e3000: overflow is infinity, not a trap
      // one correctly rounded product: (1 + 2^-63)^2 = 1 + 2^-62 + 2^-126 rounds to 1 + 2^-62
      {Fields(0x3FFF, 0x8000000000000001), 2, Fields(0x3FFF, 0x8000000000000002)},
      {3, 65535, inf},
  };
  for (const PowerCase& c : cases) {
    const Extended got = Power(c.base, c.exponent);
    EXPECT_TRUE(SameValue(got, c.expected))
        << "Power(" << Show(c.base) << ", " << Show(c.exponent) << ") = " << Show(got);
  }
  // Square-and-multiply from the top: 3^5 is ((3·3)·3)·... with every product exact here.
  EXPECT_TRUE(SameValue(Power(3, 5), 243));
  // A non-integral exponent is only checked as a double, within 1e-15 of 1.5.
  EXPECT_NEAR(ToDouble(Power(2.25, 0.5)), 1.5, 1e-15) << "non-integral exponent";
}

// A negative argument, infinite ones too, comes back unchanged rather than as NaN, zeros keep
// their sign, and the denormal in the last case gives a normal root.
TEST(SquareRoot, RootsAndNegativeArguments) {
  const Extended nan = kNaN;
  const Extended inf = kInfinity;
  const PowerCase cases[] = {  // exponent unused
      {0, 0, 0},
      {-0.0, 0, -0.0},
      {4, 0, 2},
      {2, 0, Fields(0x3FFF, 0xB504F333F9DE6484)},  // 1.41421356237309504880168872420969807856967: 1.41421356237309504880
      {-4, 0, -4},
      {-inf, 0, -inf},
      {inf, 0, inf},
      {nan, 0, nan},
      {Fields(0x0000, 0x0000200000000000), 0, Fields(0x1FF7, 0x8000000000000000)},  // 0x1p-16400, 0x1p-8200: 2^-16400, a denormal: 2^-8200
  };
  for (const PowerCase& c : cases) {
    const Extended got = SquareRoot(c.base);
    EXPECT_TRUE(SameValue(got, c.expected)) << "SquareRoot(" << Show(c.base) << ") = " << Show(got);
  }
}

}  // namespace
}  // namespace mirvane::numeric
