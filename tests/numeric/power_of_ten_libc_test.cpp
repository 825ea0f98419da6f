// Scaling by powers of ten against glibc's correctly rounded strtold, which reads Extended: built
// only where Extended is the extended type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "numeric/power_of_ten.h"
#include "numeric_test_support.h"

namespace mirvane::numeric {
namespace {

using testing_support::Show;

TEST(PowersOfTen, ConstantsAgreeWithStrtold) {
  for (std::size_t k = 0; k < detail::kBinaryPowersOfTen.size(); ++k) {
    const std::string text = "1e" + std::to_string(8 << k);
    const Extended expected = std::strtold(text.c_str(), nullptr);
    EXPECT_TRUE(ToBits(detail::kBinaryPowersOfTen[k]) == ToBits(expected)) << text;
  }
}

TEST(PowersOfTen, ScalingUpTo27IsCorrectlyRounded) {
  // 10^n for n ≤ 27 is exact, so one multiplication or division rounds correctly: compare with
  // strtold of the same decimal.
  const struct {
    Extended value;
    const char* digits;
  } mantissas[] = {{1, "1"}, {3, "3"}, {123456789012345678, "123456789012345678"},
                   {999999999999999999, "999999999999999999"}, {7, "7"}};
  for (const auto& m : mantissas) {
    for (int power = -27; power <= 27; ++power) {
      const std::string text = std::string(m.digits) + "e" + std::to_string(power);
      const Extended expected = std::strtold(text.c_str(), nullptr);
      const Extended got = detail::ScaleByPowerOfTen(m.value, power);
      EXPECT_EQ(got, expected) << text << ": " << Show(got);
    }
  }
}

TEST(PowersOfTen, LargePowersStayFiniteAndClose) {
  // The far ends of both directions: 10^4096 is applied first, then the rest.
  for (const int power : {4097, 4500, 4932, -4097, -4500, -4930}) {
    const std::string text = "1e" + std::to_string(power);
    const Extended expected = std::strtold(text.c_str(), nullptr);
    const Extended got = detail::ScaleByPowerOfTen(1, power);
    EXPECT_LE(Abs(got / expected - 1), 0x1p-60) << text << ": " << Show(got);
  }
}

}  // namespace
}  // namespace mirvane::numeric
