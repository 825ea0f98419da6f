// The two arithmetic primitives of the delay computation.
#include <cmath>

#include "numeric/numeric.h"

namespace mirvane::numeric {

namespace {

constexpr std::int64_t kExponentLimit = 65536;

Extended IntegerPower(Extended base, std::int64_t n) noexcept {
  if (n == 0) return 1;
  if (base == 0) return n > 0 ? base : DefaultNaN();
  const auto magnitude = static_cast<std::uint64_t>(n < 0 ? -n : n);
  int bit = 0;
  while ((magnitude >> (bit + 1)) != 0) ++bit;
  Extended result = base;
  for (--bit; bit >= 0; --bit) {
    result *= result;
    if ((magnitude >> bit) & 1U) result *= base;
  }
  return n < 0 ? 1 / result : result;
}

}  // namespace

Extended Power(Extended base, Extended exponent) noexcept {
  if (Abs(exponent) < kExponentLimit && exponent == Truncate(exponent)) {
    return IntegerPower(base, TruncateToInteger(exponent));
  }
  // Never needed by the program: double precision is enough, and gives the same everywhere.
  return ToExtended(std::pow(ToDouble(base), ToDouble(exponent)));
}

Extended SquareRoot(Extended x) noexcept {
  if (x < 0) return x;
  return Sqrt(x);
}

}  // namespace mirvane::numeric
