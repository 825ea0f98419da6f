// Numeric text: typed text to numbers, the arithmetic primitives of the delay computation, and
// numbers to text under a picture mask. All arithmetic is extended precision; every function here
// is total (no input is an error) and keeps no state between calls. Numbers are Extended, the x87
// extended format on every CPU.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "numeric/extended.h"

namespace mirvane::numeric {

// The leading number of text; 0 where none begins. Blanks, tabs and line feeds before it are
// skipped; whatever follows it is ignored. Decimal, or after "&" hexadecimal (H), octal (O, Q or
// none) or binary (B), read as a signed 16-, 32- or 64-bit integer as its size and suffix say.
//   "3.5m" -> 3.5        "\t3.5" -> 3.5       "\r5" -> 0           "3,5" -> 3      "1.2.3" -> 1.2
//   "1e3" -> 1000        "1d3" -> 1000        "2.5e-1" -> 0.25     "1e" -> 1       "e3" -> 0
//   "-" -> -0            "--5" -> -0          "+-5" -> 0
//   "12345678901234567899" -> 12345678901234567800 (digits past the 18th are dropped)
//   "1e5000" -> 2^127    "1e-5000" -> 0       "1e400" -> 1e400 (infinite once stored as double)
//   "&H1F" -> 31   "&O17" -> 15   "&17" -> 15   "&B101" -> 5   "&HFFFF" -> -1   "&HFFFF&" -> 65535
//   "&HFFFFFFFFFFFFFFFF?" -> 0 (above 2^63 - 1)    "&H10000000000000000" -> 0 (past 64 bits)
Extended ParseNumber(std::string_view text) noexcept;

// base^exponent by square-and-multiply for integral exponents below 65536 in magnitude, each
// product rounded to extended precision. Other exponents (the program never uses one) take the C
// library's pow of both rounded to double: a double's precision and range, the same on every CPU.
//   Power(-3, 2) -> 9    Power(NaN, 0) -> 1    Power(-0, 2) -> -0    Power(0, -1) -> NaN
Extended Power(Extended base, Extended exponent) noexcept;

// The correctly rounded square root; a negative argument comes back unchanged.
//   SquareRoot(2) -> 1.41421356237309504880   SquareRoot(-4) -> -4   SquareRoot(-0) -> -0
Extended SquareRoot(Extended x) noexcept;

// A value's decimal form: magnitude = 0.d1 d2 d3 ... × 10^decimalExponent. The row is `count`
// digits long, but only its first `significantCount` (at most 19) can be non-zero, so a long row
// costs nothing: every later position reads "0".
struct DecimalDigits {
  static constexpr int kMaxSignificant = 19;  // an infinity's nineteen 9s

  std::array<char, kMaxSignificant> significant{};
  int significantCount = 0;
  int count = 0;  // the row's logical length
  int decimalExponent = 1;
  bool negative = false;  // false for zero of either sign and for NaN

  // The digit at row index `index`; "0" anywhere outside the significant part, negative indices
  // and indices past the row included (the row behaves as if padded with zeros on both sides).
  char DigitAt(long long index) const noexcept {
    return index >= 0 && index < significantCount ? significant[static_cast<std::size_t>(index)]
                                                  : '0';
  }
  std::string Row() const;  // the whole row, `count` characters
};

// The value's 18 significant digits from |value| × 10^(17 − k), rounded to count digits (next
// digit alone, exact 5 to even) when count is below 18. Zero, a denormal and NaN give zeros with
// exponent 1; an infinity gives min(count, 19) 9s with exponent 999. A count of 0 or less gives
// an empty row.
//   (0.125, 20) -> "12500000000000000000", exponent 0      (1234.5, 3) -> "123", exponent 4
//   (1235.5, 3) -> "124"     (9.9999999999999999, 15) -> "100000000000000", exponent 2
//   (1.2345678901234569e23, 4932) -> "123456789012345686" then 4914 zeros, exponent 24
//   (NaN, 3) -> "000", exponent 1       (-infinity, 21) -> nineteen 9s and "00", exponent 999, negative
DecimalDigits GenerateDigits(Extended value, int count) noexcept;

// The plain conversion: up to 15 significant digits, no "0" before the point, scientific form
// beyond 15 integer or 15 fraction digits.
//   3 -> "3"   0.5 -> ".5"   -2.25 -> "-2.25"   1e14 -> "100000000000000"   1e15 -> "1E+15"
//   1e-15 -> ".000000000000001"   1e-16 -> "1E-16"   NaN -> "0"   +inf -> "9.99999999999999E+998"
std::string NumberToText(Extended value) noexcept;

// value under a picture mask of up to three ";"-separated sections (positive; negative; zero). A
// negative value, or a NaN, under its own non-empty section loses its sign; an empty mask, or an
// empty chosen section, gives NumberToText. Rounding is decided on the 18-significant-digit decimal
// form, an exact half to even. Out of memory, the text is empty.
//   (0.125, "0.00") -> "0.12"   (0.375, "0.00") -> "0.38"   (-0.001, "0.00") -> "-0.00"
//   (2.675, "0.00") -> "2.67" (the double, just below the half)   (9.999, "0.00") -> "10.00"
//   (NaN, "0.00") -> "0.00"     (1234567.891, "#,##0.00") -> "1,234,567.89"   (5, "0##") -> "005"
//   (1.5, "#.##") -> "1.5"      (1, "#.##") -> "1."     (3.14159, "0.00 ab") -> "3.14 "
//   (123456, "0.00E+00") -> "1.23E+05"   (123456, "##0.0E+00") -> "123.5E+03"
//   (0.125, "0.0%") -> "12.5%"  (-5, "0.00;(0.00)") -> "(5.00)"   (0, "0.00;(0.00);\"zero\"") -> "zero"
//   (+infinity, "0.00") -> nineteen 9s, 980 zeros and ".00"
std::string FormatNumber(Extended value, std::string_view mask) noexcept;

}  // namespace mirvane::numeric
