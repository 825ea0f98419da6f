// The software extended type against the x87 on arbitrary operands: every operation on any two
// 80-bit patterns (and any double and 64-bit integer) must give the x87's bits exactly.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "numeric/extended.h"

namespace {

using mirvane::numeric::Extended;
using mirvane::numeric::ExtendedBits;
using mirvane::numeric::SoftExtended;
using mirvane::numeric::ToBits;

// Every check compares against long double, so this fuzzer only builds where long double is the
// x87 format.
static_assert(mirvane::numeric::kHardwareExtended, "the reference is the x87");

void Check(bool holds) {
  if (!holds) std::abort();
}

// Compares the raw 80-bit fields, so NaN payloads and the sign of zero must match too, which == on
// values would miss.
void Same(SoftExtended soft, Extended hard) { Check(ToBits(soft) == ToBits(hard)); }
// Compares doubles by their bits for the same reason: a NaN never equals itself, and -0 equals 0.
void Same(double soft, double hard) { Check(std::bit_cast<std::uint64_t>(soft) == std::bit_cast<std::uint64_t>(hard)); }

void CheckOneOperand(SoftExtended soft, Extended hard) {
  using namespace mirvane::numeric;
  Same(-soft, -hard);
  Same(Abs(soft), Abs(hard));
  Same(Sqrt(soft), Sqrt(hard));
  Same(RoundToNearestInteger(soft), RoundToNearestInteger(hard));
  Same(Truncate(soft), Truncate(hard));
  // Compares integers by value; outside the 64-bit range both sides must give the same integer.
  Check(TruncateToInteger(soft) == TruncateToInteger(hard));
  Same(ToDouble(soft), ToDouble(hard));
  Check(IsNaN(soft) == IsNaN(hard) && IsInfinite(soft) == IsInfinite(hard));
}

// Reads 10 bytes: eight significand bytes first, then sign and exponent.
ExtendedBits ReadBits(const std::uint8_t* data) {
  ExtendedBits bits{};
  std::memcpy(&bits.significand, data, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, data + 8, sizeof bits.signAndExponent);
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirvane::numeric;
  // The two 10-byte operands take bytes 0 to 19, so shorter inputs are skipped.
  if (size < 20) return 0;
  const Extended a = FromBits(ReadBits(data));
  const Extended b = FromBits(ReadBits(data + 10));
  // The soft operands are built from the hardware operands' bits, so both sides start from the
  // same pattern.
  const SoftExtended x = SoftExtended::FromBits(ToBits(a));
  const SoftExtended y = SoftExtended::FromBits(ToBits(b));

  Same(x + y, a + b);
  Same(x - y, a - b);
  Same(x * y, a * b);
  Same(x / y, a / b);
  // Checks each comparison on its own, because with unordered operands one result cannot be
  // derived from another.
  Check((x == y) == (a == b) && (x < y) == (a < b) && (x <= y) == (a <= b) && (x != y) == (a != b));
  CheckOneOperand(x, a);
  CheckOneOperand(y, b);

  // the same bytes read as a double and as 64-bit integers
  double d = 0;
  // The double reuses the first operand's bytes and the integer the second's, so no further input
  // is needed.
  std::memcpy(&d, data, sizeof d);
  Same(SoftExtended(d), ToExtended(d));
  std::int64_t i = 0;
  std::memcpy(&i, data + 10, sizeof i);
  Same(SoftExtended(i), static_cast<Extended>(i));
  // Reading the integer as unsigned covers values from 2^63 up, which the signed conversion never
  // reaches.
  Same(SoftExtended(static_cast<std::uint64_t>(i)), static_cast<Extended>(static_cast<std::uint64_t>(i)));
  return 0;
}
