/*
 * Checks that the input-record factories fill the fields a test relies on, and that
 * scan::FunctionKey gives F1 to F10 the consecutive codes 0x3B to 0x44 before jumping for F11 and
 * F12.
 */
#include "tests/support/records.h"

#include <gtest/gtest.h>

namespace mirvane::test_support {
namespace {

TEST(KeyRecords, FactoriesFillTheirRecords) {
  constexpr INPUT_RECORD press = KeyDown('x', 0x2D, SHIFT_PRESSED | CAPSLOCK_ON, 3);
  // Checked at compile time, because the factories are constexpr.
  static_assert(press.EventType == KEY_EVENT);
  EXPECT_EQ(press.Event.KeyEvent.bKeyDown, TRUE);
  EXPECT_EQ(press.Event.KeyEvent.wRepeatCount, 3);
  EXPECT_EQ(press.Event.KeyEvent.uChar.AsciiChar, 'x');
  EXPECT_EQ(press.Event.KeyEvent.dwControlKeyState, SHIFT_PRESSED | CAPSLOCK_ON);
  EXPECT_EQ(KeyUp(0, scan::kAlt).Event.KeyEvent.bKeyDown, FALSE);
  EXPECT_EQ(FocusRecord(true).EventType, FOCUS_EVENT);
  EXPECT_EQ(MenuRecord(7).Event.MenuEvent.dwCommandId, 7u);
  EXPECT_EQ(MouseRecord(3, 4, 1).Event.MouseEvent.dwMousePosition.Y, 4);
  EXPECT_EQ(BufferSizeRecord(80, 32).Event.WindowBufferSizeEvent.dwSize.X, 80);
  EXPECT_EQ(scan::FunctionKey(1), 0x3B);
  EXPECT_EQ(scan::FunctionKey(10), 0x44);
  EXPECT_EQ(scan::FunctionKey(11), 0x57);
  EXPECT_EQ(scan::FunctionKey(12), 0x58);
}

}  // namespace
}  // namespace mirvane::test_support
