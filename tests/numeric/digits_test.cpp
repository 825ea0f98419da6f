#include <gtest/gtest.h>

#include <string>

#include "numeric/numeric.h"
#include "numeric_test_support.h"

namespace mirvane::numeric {
namespace {

using testing_support::Fields;
using testing_support::kInfinity;
using testing_support::kNaN;
using testing_support::Show;

struct DigitsCase {
  Extended value;
  int count;
  std::string row;
  int decimalExponent;
  bool negative;
};

TEST(GenerateDigits, RowsExponentsAndSigns) {
  const DigitsCase cases[] = {
      {0.125, 20, "12500000000000000000", 0, false},
      {-1234.5, 18, "123450000000000000", 4, true},
      {1234.5, 3, "123", 4, false},        // next digit 4: down
      {1235.5, 3, "124", 4, false},        // next digit 5 after odd 3: up
      {1245.5, 3, "124", 4, false},        // next digit 5 after even 4: stays, the rest unseen
      {1236, 3, "124", 4, false},
      {Fields(0x400C, 0x9C3ECCCCCCCCCCCD), 4, "1000", 5, false},       // 9999.7: the carry runs out of the first digit
      {Fields(0x4002, 0x9FFFFFFFFFFFFF8D), 15, "100000000000000", 2, false},  // 9.9999999999999999
      {1, 1, "1", 1, false},
      {Fields(0x3FF5, 0x83126E978D4FDF3B), 5, "10000", -2, false},  // 0.001
      {Fields(0x3C1A, 0xAB70FE17C79AC6CA), 2, "10", -299, false},  // 1e-300
      // the ends of the normal range, through the 10^4096 step
      {Fields(0x0001, 0x8000000000000000), 15, "336210314311209", -4931, false},  // 2^-16382, the smallest normal
      {Fields(0x7FFE, 0xFFFFFFFFFFFFFFFF), 15, "118973149535723", 4933, false},  // the largest finite value
      {0, 4, "0000", 1, false},
      {-0.0, 4, "0000", 1, false},
      {kNaN, 3, "000", 1, false},
      {-kNaN, 3, "000", 1, false},
      {Fields(0x0000, 0x0000200000000000), 3, "000", 1, false},    // 2^-16400: a denormal reads as zero
      {kInfinity, 15, "999999999999999", 999, false},
      {-kInfinity, 21, "999999999999999999900", 999, true},
      {42, 0, "", 2, false},
  };
  for (const DigitsCase& c : cases) {
    const DecimalDigits got = GenerateDigits(c.value, c.count);
    EXPECT_EQ(got.Row(), c.row) << Show(c.value) << " count " << c.count;
    EXPECT_EQ(got.decimalExponent, c.decimalExponent) << Show(c.value) << " count " << c.count;
    EXPECT_EQ(got.negative, c.negative) << Show(c.value) << " count " << c.count;
  }
}

TEST(GenerateDigits, ALongRowHoldsEighteenSignificantDigits) {
  const DecimalDigits got = GenerateDigits(1.2345678901234569e23, 4932);
  EXPECT_EQ(got.count, 4932);
  const std::string row = got.Row();
  ASSERT_EQ(row.size(), 4932u);
  EXPECT_EQ(row.substr(0, 18), "123456789012345686");
  EXPECT_EQ(row.find_first_not_of('0', 18), std::string::npos);
  EXPECT_EQ(got.decimalExponent, 24);
}

TEST(GenerateDigits, ClassifiesByTheExponentField) {
  // the infinity test looks at the top 16 significand bits only
  const Extended lowPayload = Fields(0x7FFF, 0x8000000000000001);
  EXPECT_EQ(GenerateDigits(lowPayload, 3).Row(), "999");
  const Extended quietNaN = Fields(0x7FFF, 0xC000000000000000);
  EXPECT_EQ(GenerateDigits(quietNaN, 3).Row(), "000");
  // a pseudo-infinity (integer bit clear) is a NaN
  EXPECT_EQ(GenerateDigits(Fields(0x7FFF, 0), 3).Row(), "000");
  // an unnormal (integer bit clear, exponent in range) cannot be scaled: it reads as zero
  const DecimalDigits unnormal = GenerateDigits(Fields(0x3FFF, 0x4000000000000000), 3);
  EXPECT_EQ(unnormal.Row(), "000");
  EXPECT_EQ(unnormal.decimalExponent, 1);
}

struct TextCase {
  Extended value;
  std::string expected;
};

TEST(NumberToText, PlainConversion) {
  const TextCase cases[] = {
      {3, "3"},
      {0.5, ".5"},
      {-2.25, "-2.25"},
      {1e14, "100000000000000"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {Fields(0x3FCD, 0x901D7CF73AB0ACD9), ".000000000000001"},  // 1e-15
      {Fields(0x3FC9, 0xE69594BEC44DE15B), "1E-16"},  // 1e-16
      {Fields(0x3FFB, 0xCCCCCCCCCCCCCCCD), ".1"},  // 0.1
      {0.1, ".1"},                            // the double nearest 0.1
      {1.0 / 3, ".333333333333333"},
      {2.0 / 3, ".666666666666667"},
      {Fields(0x4005, 0xF6E978D4FDF3B646), "123.456"},  // 123.456
      {Fields(0x3FF2, 0x80F98FA376922D95), ".000123"},  // 0.000123
      {Fields(0x3FDE, 0xA4ED3F1B0E72604F), ".00000000015"},  // 1.5e-10
      {Fields(0x3FEE, 0xCF204980DAD00E5D), ".0000123456789"},  // 1.23456789e-5
      {Fields(0x3FEE, 0xCF20498133718D24), "1.234567890123E-5"},  // 1.234567890123e-5
      {-Fields(0x43E3, 0xBF21E44003ACDD2D), "-1E+300"},  // -1e300
      {Fields(0x3C1A, 0xAB70FE17C79AC6CA), "1E-300"},  // 1e-300
      {Fields(0x73E6, 0xD1BA8323FE558C61), "1E+4000"},  // 1e4000
      {0, "0"},
      {-0.0, "0"},
      {kNaN, "0"},
      {kInfinity, "9.99999999999999E+998"},
      {-kInfinity, "-9.99999999999999E+998"},
      {Fields(0x4002, 0x9FFFFFFFFFFFFF8D), "10"},  // 9.9999999999999999
      {Fields(0x4030, 0xE35FA9319FFFF99A), "1E+15"},  // 999999999999999.9
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberToText(c.value), c.expected) << Show(c.value);
  }
}

}  // namespace
}  // namespace mirvane::numeric
