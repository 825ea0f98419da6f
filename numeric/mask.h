// Picture masks compiled: a mask's sections, and a section as a list of positions that
// formatting walks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/extended.h"

namespace mirvane::numeric::detail {

enum class SlotRole : std::uint8_t { Integer, Fraction, Exponent };

// One output position of a mask section: a literal character, or a digit slot that shows a
// digit and, when no digit is left for it, its pad (or nothing when it has none).
// Plain data without default values, so a layout's unused inline positions cost nothing to
// create.
struct MaskPosition {
  bool isSlot;
  bool hasPad;
  bool writtenAsZero;  // a "0" slot, which zero-fills the integer part
  SlotRole role;
  char character;  // the literal, or the slot's pad
};

enum class ExponentSign : std::uint8_t { None, Minus, Plus };

// The positions of a section. Most masks are a handful of characters, so the first few live in
// the list itself and only longer sections take storage from the heap.
class MaskPositions {
 public:
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const MaskPosition& operator[](std::size_t i) const noexcept {
    return i < kInline ? inline_[i] : overflow_[i - kInline];
  }
  void push_back(const MaskPosition& position) {
    if (size_ < kInline) {
      inline_[size_] = position;
    } else {
      overflow_.push_back(position);
    }
    ++size_;
  }

 private:
  static constexpr std::size_t kInline = 8;
  std::array<MaskPosition, kInline> inline_;
  std::vector<MaskPosition> overflow_;
  std::size_t size_ = 0;
};

// A mask section compiled once.
struct MaskLayout {
  MaskPositions positions;
  int integerSlots = 0;
  int fractionSlots = 0;
  int exponentSlots = 0;
  int zeroSlots = 0;
  bool grouping = false;
  bool percent = false;
  ExponentSign exponentSign = ExponentSign::None;
  std::size_t exponentStart = 0;  // positions from here on belong to the exponent

  // Scientific form needs an exponent part holding at least one digit slot.
  bool Scientific() const noexcept { return exponentSign != ExponentSign::None && exponentSlots > 0; }
};

// Compiles one section (no ";" splitting here).
//   "#,##0.00"  -> slots # # # 0 . 0 0, grouping, 4 integer and 2 fraction slots
//   "0.00E+00"  -> mantissa 0 . 0 0 E, exponent 0 0 with sign plus
//   "0.00 ms"   -> 0 . 0 0 and a blank; "m" and "s" are dropped
MaskLayout ParseMaskSection(std::string_view section);

// The up to three ";"-separated sections of a mask; a ";" quoted or after a backslash does not
// separate. separators counts the separating ";" (at most 3; text after a third is unused).
struct MaskSections {
  std::string_view positive;
  std::string_view negative;
  std::string_view zero;
  int separators = 0;
};
//   "0;(0);\"nil\"" -> positive "0", negative "(0)", zero "\"nil\""
MaskSections SplitMaskSections(std::string_view mask) noexcept;

// value under one compiled section, with no section choice: a negative value shows its "-" by the
// slot rules.
std::string FormatNumber(Extended value, const MaskLayout& layout) noexcept;

}  // namespace mirvane::numeric::detail
