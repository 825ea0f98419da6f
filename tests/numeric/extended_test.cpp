// The extended type's results at the places where the format is delicate, as the x87 gives them
// (the expected bits were read off the x87): on x86 these check the hardware, everywhere else the
// software type.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "numeric/extended.h"
#include "numeric_test_support.h"

namespace mirvane::numeric {
namespace {

using testing_support::BitsOfDouble;
using testing_support::DoubleFromBits;
using testing_support::Fields;

// Prints the sign and exponent as four hex digits, then a colon, then the significand as sixteen
// hex digits. A failed comparison then shows both encodings in full, and the 32-byte buffer holds
// those 21 characters and the terminator.
std::string Hex(ExtendedBits bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64, bits.signAndExponent, bits.significand);
  return text;
}

// The value, known only at run time: the compilers fold operations on constants by their own rules,
// with a NaN of their own for an invalid one.
Extended Runtime(Extended value) {
  const ExtendedBits bits = ToBits(value);
  // Each field must be loaded from a volatile object before FromBits rebuilds the value, so the
  // compiler cannot know the result and nothing computed from it is folded.
  const volatile std::uint16_t signAndExponent = bits.signAndExponent;
  const volatile std::uint64_t significand = bits.significand;
  return FromBits({signAndExponent, significand});
}

// These operands are built once during static initialisation. kSmallestNormal has exponent field 1
// with only the integer bit set, and kSmallestDenormal has exponent field 0 with only the lowest
// bit set.
const Extended kOne = Runtime(1);
const Extended kSmallestNormal = Runtime(Fields(0x0001, 0x8000000000000000));
const Extended kSmallestDenormal = Runtime(Fields(0x0000, 0x0000000000000001));
const Extended kLargest = Runtime(Fields(0x7FFE, 0xFFFFFFFFFFFFFFFF));
// It is kept as raw fields because it is only ever compared, through Hex, against ToBits of a
// result.
constexpr ExtendedBits kDefaultNaN{0xFFFF, 0xC000000000000000};

// The operation is deferred in a callable so that it runs inside the checking loop on Runtime
// operands; what names the row in the failure message.
struct OperationCase {
  const char* what;
  std::function<Extended()> operation;
  ExtendedBits expected;
};

TEST(Extended, ResultsAtTheEdgesOfTheFormat) {
  // These NaNs differ only in sign, in the quiet bit (the second-highest significand bit) and in
  // payload, so each rule for choosing which NaN comes through can be tested alone.
  const Extended quiet5 = Runtime(Fields(0x7FFF, 0xC000000000000005));
  const Extended quiet9 = Runtime(Fields(0xFFFF, 0xC000000000000009));
  const Extended signalling7 = Runtime(Fields(0x7FFF, 0x8000000000000007));
  const Extended negativeQuiet5 = Runtime(Fields(0xFFFF, 0xC000000000000005));
  // The x87 format stores the integer bit explicitly as the top significand bit. It is clear under
  // a nonzero exponent here, clear under the all-ones exponent in the pseudo-infinity, and set
  // under a zero exponent in the pseudo-denormal.
  const Extended unnormal = Runtime(Fields(0x4000, 0x4000000000000000));
  const Extended pseudoInfinity = Runtime(Fields(0x7FFF, 0x0000000000000000));
  const Extended pseudoDenormal = Runtime(Fields(0x8000, 0x8000000000000001));
  const Extended infinity = Runtime(testing_support::kInfinity);
  const Extended zero = Runtime(0);
  // For example, in 1 + 2^-64 the second operand has exponent field 0x3FBF, 64 below that of 1
  // (0x3FFF). Its bit therefore falls just past the 64-bit significand, exactly half a unit in the
  // last place. The significand of 1 ends in 0, so ties to even leaves 1 unchanged.
  const OperationCase cases[] = {
      // invalid operations give the default NaN, the negative quiet NaN with no payload
      {"0 / 0", [&] { return zero / zero; }, kDefaultNaN},
      {"inf - inf", [&] { return infinity - infinity; }, kDefaultNaN},
      {"0 * inf", [&] { return zero * infinity; }, kDefaultNaN},
      {"sqrt(-1)", [&] { return Sqrt(-kOne); }, kDefaultNaN},
      {"DefaultNaN()", [] { return DefaultNaN(); }, kDefaultNaN},
      // and so does any operation on an unsupported encoding, even beside a NaN
      {"unnormal + 1", [&] { return unnormal + kOne; }, kDefaultNaN},
      {"quiet NaN * unnormal", [&] { return quiet5 * unnormal; }, kDefaultNaN},
      {"pseudo-infinity + 1", [&] { return pseudoInfinity + kOne; }, kDefaultNaN},
      {"round(unnormal)", [&] { return RoundToNearestInteger(unnormal); }, kDefaultNaN},
      // which NaN comes through: a quiet one before a signalling one, then the larger significand,
      // then the positive one; quieted, and never negated
      {"signalling + quiet", [&] { return signalling7 + quiet9; }, {0xFFFF, 0xC000000000000009}},
      {"quiet - quiet", [&] { return quiet5 - quiet9; }, {0xFFFF, 0xC000000000000009}},
      {"quiet + same payload negative", [&] { return negativeQuiet5 + quiet5; }, {0x7FFF, 0xC000000000000005}},
      {"signalling * 2", [&] { return signalling7 * 2; }, {0x7FFF, 0xC000000000000007}},
      {"1 - signalling", [&] { return kOne - signalling7; }, {0x7FFF, 0xC000000000000007}},
      {"-signalling keeps it signalling", [&] { return -signalling7; }, {0xFFFF, 0x8000000000000007}},
      // ties in the 65th bit go to the even neighbour
      {"1 + 2^-64", [&] { return kOne + Fields(0x3FBF, 0x8000000000000000); }, {0x3FFF, 0x8000000000000000}},
      {"(1 + 2^-63) + 2^-64", [&] { return Fields(0x3FFF, 0x8000000000000001) + Fields(0x3FBF, 0x8000000000000000); },
       {0x3FFF, 0x8000000000000002}},
      {"(2 - 2^-63) + 2^-64 carries to 2", [&] { return Fields(0x3FFF, 0xFFFFFFFFFFFFFFFF) + Fields(0x3FBF, 0x8000000000000000); },
       {0x4000, 0x8000000000000000}},
      {"1 - 1 is +0", [&] { return kOne - kOne; }, {0x0000, 0}},
      {"-0 + -0", [&] { return -zero + -zero; }, {0x8000, 0}},
      // denormal results, rounded once at their own last bit
      {"smallest normal / 2", [&] { return kSmallestNormal / 2; }, {0x0000, 0x4000000000000000}},
      {"smallest denormal / 2: a tie, to 0", [&] { return kSmallestDenormal / 2; }, {0x0000, 0}},
      {"3 smallest denormals / 2: a tie, to 2", [&] { return kSmallestDenormal * 3 / 2; }, {0x0000, 2}},
      {"denormal + smallest denormal reaches the smallest normal",
       [&] { return Fields(0x0000, 0x7FFFFFFFFFFFFFFF) + kSmallestDenormal; }, {0x0001, 0x8000000000000000}},
      {"a pseudo-denormal comes out normal", [&] { return pseudoDenormal + zero; }, {0x8001, 0x8000000000000001}},
      // overflow is infinity
      {"largest * 2", [&] { return kLargest * 2; }, {0x7FFF, 0x8000000000000000}},
      {"-largest - largest", [&] { return -kLargest - kLargest; }, {0xFFFF, 0x8000000000000000}},
      {"1 / -0", [&] { return kOne / -zero; }, {0xFFFF, 0x8000000000000000}},
      // square roots, correctly rounded
      {"sqrt(2)", [] { return Sqrt(Runtime(2)); }, {0x3FFF, 0xB504F333F9DE6484}},
      {"sqrt(-0)", [&] { return Sqrt(-zero); }, {0x8000, 0}},
      {"sqrt(smallest denormal)", [&] { return Sqrt(kSmallestDenormal); }, {0x1FE0, 0xB504F333F9DE6484}},
      // integers: ties to even, and towards zero
      {"round(2.5)", [] { return RoundToNearestInteger(Runtime(2.5)); }, {0x4000, 0x8000000000000000}},
      {"round(3.5)", [] { return RoundToNearestInteger(Runtime(3.5)); }, {0x4001, 0x8000000000000000}},
      {"round(-0.5)", [] { return RoundToNearestInteger(Runtime(-0.5)); }, {0x8000, 0}},
      {"truncate(-2.75)", [] { return Truncate(Runtime(-2.75)); }, {0xC000, 0x8000000000000000}},
      // conversions in, exact; a signalling NaN double comes in quiet
      {"from int64 -2^63", [] { return Extended(INT64_MIN); }, {0xC03E, 0x8000000000000000}},
      {"from uint64 2^64 - 1", [] { return Extended(~std::uint64_t{0}); }, {0x403E, 0xFFFFFFFFFFFFFFFF}},
      {"from the smallest denormal double", [] { return ToExtended(DoubleFromBits(std::uint64_t{1})); },
       {0x3BCD, 0x8000000000000000}},
      {"from a signalling NaN double", [] { return ToExtended(DoubleFromBits(std::uint64_t{0x7FF0000000000123})); },
       {0x7FFF, 0xC000000000091800}},
  };
  // Comparing Hex strings rather than the fields makes a mismatch print readably. Every row is
  // checked even after one fails.
  for (const OperationCase& c : cases) {
    EXPECT_EQ(Hex(ToBits(c.operation())), Hex(c.expected)) << c.what;
  }
}

TEST(Extended, ConversionToDouble) {
  // A double keeps 53 of the 64 significand bits, so the low 11 bits decide the rounding, and
  // 0x400 is exactly half a unit. So 0x...0400 stays at 1.0 and 0x...0401 goes up. 0x...0C00 also
  // goes up, because its kept last bit is odd and the tie moves it to even.
  const struct {
    const char* what;
    Extended value;
    std::uint64_t expected;
  } cases[] = {
      {"a tie at the 54th bit goes to even", Fields(0x3FFF, 0x8000000000000400), 0x3FF0000000000000},
      {"above the tie goes up", Fields(0x3FFF, 0x8000000000000401), 0x3FF0000000000001},
      {"an odd last bit and a tie go up", Fields(0x3FFF, 0x8000000000000C00), 0x3FF0000000000002},
      {"beyond double's range: infinity", Fields(0x43FF, 0x8000000000000000), 0x7FF0000000000000},
      {"just below 2^1024 rounds up to infinity", Fields(0x43FE, 0xFFFFFFFFFFFFFC00), 0x7FF0000000000000},
      {"1.5 smallest denormal doubles: a tie, to 2", Fields(0x3BCD, 0xC000000000000000), 0x0000000000000002},
      {"0.75 of the smallest denormal double: up to it", Fields(0x3BCC, 0xC000000000000000), 0x0000000000000001},
      {"half the smallest denormal double: a tie, to 0", Fields(0x3BCC, 0x8000000000000000), 0x0000000000000000},
      {"a NaN keeps the top of its payload", Fields(0xFFFF, 0xC000000000000800), 0xFFF8000000000001},
      {"an unsupported encoding is invalid", Fields(0x3FFF, 0x4000000000000000), 0xFFF8000000000000},
  };
  for (const auto& c : cases) {
    // Values pass through Runtime here, so each conversion happens when the test runs. The result
    // is compared as raw bits, so a NaN's sign and payload matter as well as its class.
    EXPECT_EQ(BitsOfDouble(ToDouble(Runtime(c.value))), c.expected) << c.what;
  }
}

TEST(Extended, ComparisonsAndTests) {
  const Extended zero = Runtime(0);
  const Extended nan = Runtime(DefaultNaN());
  // +0 and -0 compare equal although their encodings differ. A NaN is unordered against
  // everything, itself included, so every ordered comparison with it is false and only != is true.
  EXPECT_TRUE(zero == -zero);
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < 1 || nan > 1 || nan <= 1 || nan >= 1);
  EXPECT_TRUE(Fields(0x0000, 0x0000000000000001) < Fields(0x0001, 0x8000000000000000));
  EXPECT_TRUE(-testing_support::kInfinity < -Fields(0x7FFE, 0xFFFFFFFFFFFFFFFF));
  // IsNaN counts an unsupported encoding as a NaN, while a pseudo-infinity does not count as
  // infinite.
  EXPECT_TRUE(IsNaN(Fields(0x3FFF, 0x4000000000000000))) << "an unnormal compares unordered";
  EXPECT_FALSE(IsInfinite(Fields(0x7FFF, 0x0000000000000000))) << "a pseudo-infinity";
  EXPECT_TRUE(IsInfinite(-testing_support::kInfinity));
  // TruncateToInteger rounds towards zero. It gives INT64_MIN both for a NaN and for 2^63, which
  // is one past the largest int64.
  EXPECT_EQ(TruncateToInteger(-2.75), -2);
  EXPECT_EQ(TruncateToInteger(nan), INT64_MIN);
  EXPECT_EQ(TruncateToInteger(Fields(0x403E, 0x8000000000000000)), INT64_MIN) << "2^63 does not fit";
}

}  // namespace
}  // namespace mirvane::numeric
