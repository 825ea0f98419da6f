// ParseNumber on arbitrary bytes: never crashes, always a defined number, and ignores what
// follows the number and the blanks before it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numeric/numeric.h"
#include "numeric/scan.h"

namespace {

using mirvane::numeric::Extended;

bool SameValue(Extended a, Extended b) {
  using mirvane::numeric::ToBits;
  return a == b && (ToBits(a).signAndExponent >> 15) == (ToBits(b).signAndExponent >> 15);
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirvane::numeric;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Extended value = ParseNumber(text);

  // no NaN, no infinity: at most 2^127 for the too-large, or a finite value below 10^4932
  Check(!IsNaN(value) && !IsInfinite(value));

  // a blank before, and a character that cannot continue any number after, change nothing
  Check(SameValue(ParseNumber(" " + text), value));
  Check(SameValue(ParseNumber(text + "x"), value));

  const std::size_t start = text.find_first_not_of(" \t\n");
  if (start != std::string::npos && text[start] == '&') {
    // radix numbers are whole and fit a signed 64-bit integer
    Check(value == Truncate(value));
    Check(value >= -0x1p63 && value < 0x1p63);
  } else if (start != std::string::npos) {
    const detail::DecimalScan scan = detail::ScanDecimal(std::string_view(text).substr(start));
    Check(SameValue(detail::DecimalValue(scan), value));
    Check(scan.mantissa < 1000000000000000000ULL);
    Check(scan.exponent >= -9999 && scan.exponent <= 9999);
    Check(Abs(value) <= 0x1p127 || scan.pointPosition + scan.exponent < 4933);
  }
  return 0;
}
