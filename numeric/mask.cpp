// Picture masks: splitting a mask into its sections and compiling a section into a layout.
#include <array>

#include "numeric/mask.h"

namespace mirvane::numeric::detail {

namespace {

// Builds a layout left to right; `afterSlot` says whether the element just before produced a
// digit slot, which decides what "," and "%" mean.
class LayoutBuilder {
 public:
  // The builder writes into the caller's layout through a reference, so that layout must outlive
  // the builder.
  LayoutBuilder(std::string_view section, MaskLayout& layout) : section_(section), layout_(layout) {}

  void Build() {
    // Element returns the index of the last character it used, so the loop's ++i steps past
    // elements that span several characters, such as "*x", "\\," or a quoted run.
    for (std::size_t i = 0; i < section_.size(); ++i) i = Element(i);
  }

 private:
  bool InExponent() const noexcept { return layout_.exponentSign != ExponentSign::None; }

  void Literal(char c) {
    layout_.positions.push_back(
        {.isSlot = false, .hasPad = false, .writtenAsZero = false, .role = SlotRole::Integer, .character = c});
    afterSlot_ = false;
  }

  void Slot(bool hasPad, char pad, bool writtenAsZero) {
    SlotRole role = SlotRole::Integer;
    if (InExponent()) {
      role = SlotRole::Exponent;
      ++layout_.exponentSlots;
    } else if (inFraction_) {
      role = SlotRole::Fraction;
      ++layout_.fractionSlots;
    } else {
      ++layout_.integerSlots;
    }
    // Only "0" slots outside the exponent count toward zeroSlots.
    if (writtenAsZero && !InExponent()) ++layout_.zeroSlots;
    layout_.positions.push_back(
        {.isSlot = true, .hasPad = hasPad, .writtenAsZero = writtenAsZero, .role = role, .character = pad});
    afterSlot_ = true;
    anySlot_ = true;
  }

  void Ignore() noexcept { afterSlot_ = false; }

  // Handles the element starting at i; returns the index of its last character.
  std::size_t Element(std::size_t i) {
    const char c = section_[i];
    const bool hasNext = i + 1 < section_.size();
    switch (c) {
      case '0':
        Slot(true, '0', true);
        return i;
      case '#':
        // Before any "*", fill_ is 0, so a "#" slot has no pad and shows nothing when no digit is
        // left for it.
        Slot(fill_ != 0, fill_, false);
        return i;
      case '*':
        // A "*" at the very end has no fill character after it and is kept as a literal.
        if (!hasNext) {
          Literal('*');
          return i;
        }
        fill_ = section_[i + 1];
        // "*x" makes two slots padded with 'x', and every later "#" also pads with 'x'.
        Slot(true, fill_, false);
        Slot(true, fill_, false);
        return i + 1;
      case '.':
        if (!InExponent()) inFraction_ = true;
        Literal('.');
        return i;
      case ',':
        // A "," right after a slot, outside the exponent, turns grouping on and writes nothing:
        // "#,##0" shows no comma of its own. A "," anywhere else is printed.
        if (afterSlot_ && !InExponent()) {
          layout_.grouping = true;
          Ignore();
        } else {
          Literal(',');
        }
        return i;
      case '%':
        // A "%" only counts when it follows a slot; "0%" sets percent, but in "%0" the sign is
        // dropped.
        if (afterSlot_) {
          layout_.percent = true;
          Literal('%');
        } else {
          Ignore();
        }
        return i;
      case 'E':
      case 'e':
        return ExponentMarker(i);
      case '"': {
        std::size_t end = i + 1;
        // Each quoted character becomes its own literal. The closing quote's index is returned, or
        // the last index when the quote is unclosed, so "\"ab" returns 2 and the build ends.
        for (; end < section_.size() && section_[end] != '"'; ++end) Literal(section_[end]);
        Ignore();
        return end < section_.size() ? end : section_.size() - 1;
      }
      case '\\':
        if (hasNext) {
          Literal(section_[i + 1]);
          return i + 1;
        }
        Ignore();
        return i;
      case '-': case '+': case '(': case ')': case '$': case ' ':
        Literal(c);
        return i;
      default:
        // Letters and any other characters not handled above write nothing, as the "m" and "s" in
        // "0.00 ms".
        Ignore();
        return i;
    }
  }

  std::size_t ExponentMarker(std::size_t i) {
    // An "E" before any slot, or a second one after the exponent has begun, is dropped.
    if (InExponent() || !anySlot_) {
      Ignore();
      return i;
    }
    Literal(section_[i]);
    const bool signFollows = i + 1 < section_.size() && (section_[i + 1] == '-' || section_[i + 1] == '+');
    // Without a sign after it, the "E" stays a plain literal, and later slots keep their integer
    // or fraction role.
    if (!signFollows) return i;
    layout_.exponentSign = section_[i + 1] == '+' ? ExponentSign::Plus : ExponentSign::Minus;
    // The sign itself is consumed without a position. In "0.00E+00" the positions so far are 0 . 0
    // 0 E, so exponentStart is 5.
    layout_.exponentStart = layout_.positions.size();
    return i + 1;
  }

  std::string_view section_;
  MaskLayout& layout_;
  bool afterSlot_ = false;
  bool anySlot_ = false;
  bool inFraction_ = false;
  char fill_ = 0;  // set by "*": later "#" slots pad with it
};

}  // namespace

MaskLayout ParseMaskSection(std::string_view section) {
  MaskLayout layout;
  LayoutBuilder(section, layout).Build();
  // Without an exponent, exponentStart equals the size, so no position counts as exponent.
  if (layout.exponentSign == ExponentSign::None) layout.exponentStart = layout.positions.size();
  return layout;
}

MaskSections SplitMaskSections(std::string_view mask) noexcept {
  std::array<std::size_t, 3> separators{};
  int found = 0;
  for (std::size_t i = 0; i < mask.size() && found < 3; ++i) {
    if (mask[i] == '\\') {
      // A backslash skips the next character, so "\\;" does not separate sections.
      ++i;
    } else if (mask[i] == '"') {
      const std::size_t closing = mask.find('"', i + 1);
      if (closing == std::string_view::npos) break;  // an unclosed quote hides the rest
      i = closing;
    } else if (mask[i] == ';') {
      separators[static_cast<std::size_t>(found++)] = i;
    }
  }
  const auto between = [&](int first, int last) {
    // For "0;(0);\"nil\"" the separators are 1 and 5, so between(0, 1) spans indexes 2 to 5,
    // giving "(0)". When last reaches found, the section runs to the end of the mask.
    const std::size_t begin = first < 0 ? 0 : separators[static_cast<std::size_t>(first)] + 1;
    const std::size_t end = last < found ? separators[static_cast<std::size_t>(last)] : mask.size();
    return mask.substr(begin, end - begin);
  };
  MaskSections sections;
  sections.separators = found;
  sections.positive = between(-1, 0);
  // Without a ";", negative and zero stay empty views.
  if (found >= 1) sections.negative = between(0, 1);
  if (found >= 2) sections.zero = between(1, 2);
  return sections;
}

}  // namespace mirvane::numeric::detail
