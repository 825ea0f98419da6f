/*
 * Checks the US keyboard table in both directions. UsKeyFor gives the scan code and the Shift and
 * Ctrl state that type a byte, and UsCharacterOf turns a scan code and Shift state back into the
 * byte. Named letters, digits, punctuation, Enter, Backspace, Tab, Esc and Ctrl combinations are
 * spot-checked, and every printable byte is checked to round-trip.
 */
#include "platform/terminal/us_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirvane::platform::terminal {
namespace {

// One expected key for a byte: the scan code, and whether Shift or Ctrl must be held to produce
// it.
struct LayoutCase {
  std::uint8_t character;
  WORD scanCode;
  bool shift;
  bool ctrl;
};

// Ctrl codes come from the letter's key with Ctrl held; for example, 1 and 'a' share scan code
// 0x1E. Byte 127 comes from Backspace with Ctrl held.
TEST(UsLayout, NamedKeys) {
  const std::vector<LayoutCase> cases = {
      {'a', 0x1E, false, false}, {'A', 0x1E, true, false},  {'q', 0x10, false, false},
      {'p', 0x19, false, false}, {'z', 0x2C, false, false}, {'m', 0x32, false, false},
      {'1', 0x02, false, false}, {'!', 0x02, true, false},  {'0', 0x0B, false, false},
      {')', 0x0B, true, false},  {'@', 0x03, true, false},  {'-', 0x0C, false, false},
      {'_', 0x0C, true, false},  {'+', 0x0D, true, false},  {'{', 0x1A, true, false},
      {'"', 0x28, true, false},  {'`', 0x29, false, false}, {'~', 0x29, true, false},
      {'\\', 0x2B, false, false}, {'|', 0x2B, true, false}, {'<', 0x33, true, false},
      {'.', 0x34, false, false}, {'?', 0x35, true, false},  {' ', 0x39, false, false},
      {13, 0x1C, false, false},  {8, 0x0E, false, false},   {9, 0x0F, false, false},
      {27, 0x01, false, false},  {1, 0x1E, false, true},    {3, 0x2E, false, true},
      {10, 0x24, false, true},   {26, 0x2C, false, true},   {127, 0x0E, false, true},
  };
  for (const LayoutCase& c : cases) {
    const std::optional<UsKey> key = UsKeyFor(c.character);
    ASSERT_TRUE(key) << "character " << int{c.character};
    EXPECT_EQ(key->scanCode, c.scanCode) << "character " << int{c.character};
    EXPECT_EQ(key->shift, c.shift) << "character " << int{c.character};
    EXPECT_EQ(key->ctrl, c.ctrl) << "character " << int{c.character};
  }
}

// Byte 0 and bytes of 128 and above have no key on this layout.
TEST(UsLayout, NoKeyForZeroAndHighBytes) {
  for (int character : {0, 128, 200, 255}) {
    EXPECT_FALSE(UsKeyFor(static_cast<std::uint8_t>(character))) << "character " << character;
  }
}

// Every character a key types without Ctrl comes back from that key.
TEST(UsLayout, EveryPrintableCharacterRoundTrips) {
  // The loop covers 32 up to 126; byte 127 needs Ctrl and is checked with the named keys.
  for (int character = 32; character < 127; ++character) {
    const std::optional<UsKey> key = UsKeyFor(static_cast<std::uint8_t>(character));
    ASSERT_TRUE(key) << "character " << character;
    EXPECT_FALSE(key->ctrl) << "character " << character;
    EXPECT_EQ(UsCharacterOf(key->scanCode, key->shift), character) << "character " << character;
  }
}

}  // namespace
}  // namespace mirvane::platform::terminal
