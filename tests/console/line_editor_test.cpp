/*
 * Checks ReadLine, which reads key presses until Enter, echoes each stored character at the cursor
 * in the current colours, handles Backspace and returns the bytes it kept. Tests type into the
 * memory host's queue. Where a test must see the screen partway through a line, it uses OnStarve:
 * the hook runs when the queue runs dry, checks the screen and cursor, then types the Enter that
 * lets ReadLine return. Each case uses a fresh TestConsole, so cursor, colours and queue start as
 * start-up leaves them.
 */
#include <string>
#include <vector>

#include "console_fixture.h"
#include "tests/support/records.h"

namespace mirvane::console {
namespace {

using namespace test_support;  // the record factories and the Win32 names

// row1 is always 12 characters: the echo, padded by the blanks of a fresh row.
struct TypedCase {
  const char* name;
  std::string typed;
  std::string result;
  std::string row1;  // the echo on a 12-column screen, from column 1
};

// Control characters other than Backspace and Enter are dropped with no echo and no beep. 127 and
// higher bytes are stored and echoed as they are. Backspace on an empty line changes nothing.
// Every case ends with the cursor at row 2, column 1.
TEST(ReadLine, ReturnsExactlyTheBytesTyped) {
  const std::vector<TypedCase> cases = {
      {"plain", "abc\r", "abc", "abc         "},
      {"empty", "\r", "", "            "},
      {"Backspace after two", "ab\b\r", "a", "a           "},
      {"Backspace on an empty line", "\b\b\r", "", "            "},
      {"Backspace then more", "ab\b\bxy\r", "xy", "xy          "},
      {"control characters ignored", "\ta\x1b\x03\x01\x1f" "b\r", "ab", "ab          "},
      {"127 and high bytes stored", "\x7f\x80\xff\r", "\x7f\x80\xff", "\x7f\x80\xff         "},
      {"blanks kept", " a  \r", " a  ", " a          "},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(12, 4);
    console.host.input.Type(c.typed);
    EXPECT_EQ(ReadLine(), c.result);
    EXPECT_EQ(console.host.screen.Row(1), c.row1);
    console.ExpectCursor(2, 1);
    EXPECT_EQ(console.host.input.BeepCount(), 0);
  }
}

// Starting at row 2, column 5, the two Backspaces have nothing to erase. So when input runs out,
// no cell has been written and the cursor has not moved.
TEST(ReadLine, BackspaceOnAnEmptyLineWritesNothing) {
  TestConsole console(12, 4);
  Locate(2, 5);
  console.host.input.Type("\b\b");
  console.host.OnStarve([](MemoryHost& host) {
    EXPECT_EQ(host.log.Count("WriteConsoleOutputA"), 0);
    EXPECT_EQ(host.screen.CursorRow(), 2);
    EXPECT_EQ(host.screen.CursorColumn(), 5);
    host.input.Type("\r");
  });
  EXPECT_EQ(ReadLine(), "");
}

// Backspace writes a blank over the erased cell and moves the cursor back onto it, here column 2.
// The dots drawn beyond it stay.
TEST(ReadLine, BackspaceLeavesTheCursorOnTheBlankedCell) {
  TestConsole console(12, 4);
  console.Draw({"............"});
  console.host.input.Type("ab\b");
  console.host.OnStarve([&](MemoryHost& host) {
    EXPECT_EQ(host.screen.Row(1), "a ..........");
    EXPECT_EQ(host.screen.CursorColumn(), 2);
    host.input.Type("\r");
  });
  EXPECT_EQ(ReadLine(), "a");
}

// ReadLine goes by the character a press carries, not by its scan code. Ctrl+H carries 8 and
// erases 'b'; Ctrl+M carries 13 and ends the line.
TEST(ReadLine, KeysCarrying8Or13EditWhateverKeyTheyCameFrom) {
  TestConsole console(12, 4);
  console.host.input.Type("ab");
  console.host.input.Queue(KeyDown(8, 0x23, LEFT_CTRL_PRESSED));   // Ctrl+H
  console.host.input.Queue(KeyDown(13, 0x32, LEFT_CTRL_PRESSED));  // Ctrl+M
  EXPECT_EQ(ReadLine(), "a");
}

// The navigation, editing, function and modifier presses add nothing, and neither do Alt+F and
// AltGr+E. The result "@2" shows that of all these presses, only AltGr+2 and Left Alt with the key
// at 0x03 add characters.
TEST(ReadLine, IgnoresExtendedKeysAltLettersAndModifiers) {
  TestConsole console(12, 4);
  for (WORD key : {scan::kLeft, scan::kRight, scan::kUp, scan::kDown, scan::kHome, scan::kEnd,
                   scan::kInsert, scan::kDelete, scan::kPageUp, scan::kPageDown, scan::kF1,
                   scan::kF12, scan::kLeftShift, scan::kCtrl}) {
    console.host.input.PressKey(0, key, ENHANCED_KEY);
  }
  console.host.input.PressKey('f', 0x21, LEFT_ALT_PRESSED);
  console.host.input.PressKey('e', 0x12, RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED);  // AltGr+E
  console.host.input.PressKey('@', 0x03, RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED);  // AltGr+2
  console.host.input.PressKey('2', 0x03, LEFT_ALT_PRESSED);
  console.host.input.Type("\r");
  EXPECT_EQ(ReadLine(), "@2");
}

// Caps Lock correction reaches the editor. '!' reported without Shift on the digit key becomes
// '1', and '1' with Shift becomes '!'. 'M' is left as reported. Bare Esc gives 27, which is
// dropped like any other control character.
TEST(ReadLine, CapsLockKeepsDigitsAsDigits) {
  TestConsole console(12, 4);
  console.host.input.PressKey('!', 0x02, CAPSLOCK_ON);  // console reports Shift inverted
  console.host.input.PressKey('1', 0x02, CAPSLOCK_ON | SHIFT_PRESSED);
  console.host.input.PressKey('M', 0x32, CAPSLOCK_ON);
  console.host.input.PressKey(0, scan::kEscape, CAPSLOCK_ON);  // 27: ignored
  console.host.input.Type("\r");
  EXPECT_EQ(ReadLine(), "1!M");
}

// A repeat count of 12 on the record still adds only one 'r'.
TEST(ReadLine, ARepeatCountYieldsOneCharacter) {
  TestConsole console(12, 4);
  console.host.input.Queue(KeyDown('r', 0x13, 0, 12));
  console.host.input.Type("\r");
  EXPECT_EQ(ReadLine(), "r");
}

// Each ReadLine stops at its own Enter and leaves the rest queued. The 9 records left are the
// second Enter's release, plus four presses and four releases for "rest". Each line echoes on its
// own row.
TEST(ReadLine, TypedAheadLinesGoToOneReadLineEach) {
  TestConsole console(12, 4);
  console.host.input.Type("one\rtwo\rrest");
  EXPECT_EQ(ReadLine(), "one");
  EXPECT_EQ(ReadLine(), "two");
  // Left queued: the release of the second Enter, then "rest" pressed and released.
  EXPECT_EQ(console.host.input.Queued().Size(), 9u);
  console.ExpectRows({"one         ", "two         ", "            ", "            "});
}

// The echo starts at the cursor, column 3. Cells outside what is typed are never blanked, so the
// drawn X's on both sides remain.
TEST(ReadLine, NeverClearsItsField) {
  TestConsole console(12, 4);
  console.Draw({"XXXXXXXXXXXX"});
  Locate(1, 3);
  console.host.input.Type("ab\r");
  EXPECT_EQ(ReadLine(), "ab");
  EXPECT_EQ(console.host.screen.Row(1), "XXabXXXXXXXX");
}

// On a 4-column screen the two echoed cells take 0 | 15 << 4 = 0xF0 from SetColor(0, 15, 0). The
// untouched cells keep 0x07.
TEST(ReadLine, EchoesInTheCurrentColours) {
  TestConsole console(4, 2);
  SetColor(0, 15, 0);
  console.host.input.Type("ab\r");
  ReadLine();
  EXPECT_EQ(console.host.screen.RowAttributes(1), (std::vector<WORD>{0xF0, 0xF0, 0x07, 0x07}));
}

// The start position, the keys typed, and the screen and cursor expected when input runs out.
struct EditCase {
  const char* name;
  int row;
  int column;
  std::string typed;  // without the final Enter
  std::vector<std::string> rows;
  int cursorRow;
  int cursorColumn;
};

// On an 8x4 screen typed from row 1, column 7, 'c' wraps to row 2. Backspace blanks it and leaves
// the cursor at row 2, column 1; one more Backspace goes back to row 1, column 8. At the bottom
// right, 'y' fills the last cell and the scroll stays pending. Backspace then blanks it and the
// cursor stays at column 8. Typing 'z' there instead shows the cursor at column 1 with nothing
// scrolled. When 'z' has caused a scroll, erasing crosses up to row 3, column 8.
TEST(ReadLine, BackspaceUndoesTheEchosWrap) {
  const std::vector<EditCase> cases = {
      {"after a wrap, at column 1", 1, 7, "abc\b",
       {"111111ab", " 2222222", "33333333", "44444444"}, 2, 1},
      {"across a row start", 1, 7, "abc\b\b",
       {"111111a ", " 2222222", "33333333", "44444444"}, 1, 8},
      {"filling the bottom-right cell", 4, 7, "xy\b",
       {"11111111", "22222222", "33333333", "444444x "}, 4, 8},
      {"the bottom-right cell, then back again", 4, 7, "xy\b\b",
       {"11111111", "22222222", "33333333", "444444  "}, 4, 7},
      {"the bottom-right cell, then typing on", 4, 7, "xy\bz",
       {"11111111", "22222222", "33333333", "444444xz"}, 4, 1},
      {"scrolled, back across the row start", 4, 7, "xyz\b\b",
       {"22222222", "33333333", "444444x ", "        "}, 3, 8},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(8, 4);
    console.Draw({"11111111", "22222222", "33333333", "44444444"});
    Locate(c.row, c.column);
    console.host.input.Type(c.typed);
    console.host.OnStarve([&](MemoryHost& host) {
      for (std::size_t row = 0; row < c.rows.size(); ++row) {
        EXPECT_EQ(host.screen.Row(static_cast<int>(row) + 1), c.rows[row]) << "row " << row + 1;
      }
      EXPECT_EQ(host.screen.CursorRow(), c.cursorRow);
      EXPECT_EQ(host.screen.CursorColumn(), c.cursorColumn);
      host.input.Type("\r");
    });
    ReadLine();
    // None of these edits may end the process.
    EXPECT_TRUE(console.host.log.CallsNamed("ExitProcess").empty());
  }
}

// "abcd" from column 5 ends exactly at column 8, which moves the cursor to row 2, column 1. Enter
// then moves it on again, leaving row 2 blank and the cursor on row 3.
TEST(ReadLine, EnterAfterTheLastColumnLeavesABlankRow) {
  TestConsole console(8, 4);
  Locate(1, 5);
  console.host.input.Type("abcd\r");
  EXPECT_EQ(ReadLine(), "abcd");
  console.ExpectCursor(3, 1);
}

// Enter on the bottom row scrolls once. The echoed "ab" moves up to row 2, and the cursor sits at
// column 1 of the new blank row 3.
TEST(ReadLine, EnterOnTheLastRowScrolls) {
  TestConsole console(8, 3);
  console.Draw({"11111111", "22222222", "33333333"});
  Locate(3, 1);
  console.host.input.Type("ab\r");
  EXPECT_EQ(ReadLine(), "ab");
  console.ExpectRows({"22222222", "ab333333", "        "});
  console.ExpectCursor(3, 1);
}

// The first characters of a long line have scrolled off the top; Backspace back to row 1, column 1
// and once more: the line loses its last character and the screen stays as it is.
TEST(ReadLine, BackspaceAtTheTopLeftWithCharactersStillCounted) {
  TestConsole console(8, 2);
  console.host.input.Type("ABCDEFGHIJKLMNOPQ");  // the Q scrolls A to H off the top
  console.host.input.Type(std::string(9, '\b'));  // back to row 1, column 1: A to H are left
  console.host.OnStarve([](MemoryHost& host) {
    EXPECT_EQ(host.screen.Row(1), "        ");
    EXPECT_EQ(host.screen.CursorRow(), 1);
    EXPECT_EQ(host.screen.CursorColumn(), 1);
    host.input.Type("\bz\r");  // H goes, z takes its place
  });
  // The tenth Backspace removed H from the line without touching the screen. So z lands at row 1,
  // column 1, and the line ends in z.
  EXPECT_EQ(ReadLine(), "ABCDEFGz");
  EXPECT_EQ(console.host.screen.Row(1), "z       ");
}

// The line holds at most 10,000 characters. The 9,999 'a's and 'b' fill it, and further characters
// are refused. Backspace frees the last place, so the next character takes it. A 100x120 screen
// fits the echo, 100 full rows, without scrolling.
TEST(ReadLine, HoldsAtMostTenThousandCharacters) {
  struct Case {
    const char* name;
    std::string tail;  // typed after 10,000 characters, before Enter
    char last;
  };
  const std::vector<Case> cases = {
      {"further characters refused", "xyz", 'b'},
      {"Backspace erases the 10,000th", "x\bd", 'd'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(100, 120);
    console.host.input.Type(std::string(9999, 'a') + "b" + c.tail + "\r");
    const std::string line = ReadLine();
    ASSERT_EQ(line.size(), 10000u);
    EXPECT_EQ(line.back(), c.last);
    EXPECT_EQ(line.find_first_not_of('a'), 9999u);
  }
}

// 10,000 cell writes are logged, one for each stored character, and row 101 stays blank. So the
// refused 'x', 'y' and 'z' were neither echoed nor beeped.
TEST(ReadLine, RefusedCharactersAreNotEchoed) {
  TestConsole console(100, 120);
  console.host.input.Type(std::string(10000, 'a') + "xyz");
  console.host.OnStarve([](MemoryHost& host) {
    EXPECT_EQ(host.log.Count("WriteConsoleOutputA"), 10000);
    EXPECT_EQ(host.screen.RowTrimmed(101), "");
    EXPECT_EQ(host.input.BeepCount(), 0);
    host.input.Type("\r");
  });
  EXPECT_EQ(ReadLine().size(), 10000u);
}

// With the cursor hidden, ReadLine shows it at size 25 while reading. Its first logged call shows
// the cursor and its last hides it again, while the stored visibility stays 0.
TEST(ReadLine, ShowsAHiddenCursorWhileTypingAndHidesItAfter) {
  TestConsole console(12, 4);
  SetCursorVisible(0);
  console.host.log.Clear();
  console.host.input.Type("a");
  console.host.OnStarve([](MemoryHost& host) {
    EXPECT_TRUE(host.screen.Buffer().CursorInfo().bVisible);
    host.input.Type("\r");
  });
  ReadLine();
  EXPECT_FALSE(console.host.screen.Buffer().CursorInfo().bVisible);
  EXPECT_EQ(console.host.log.Calls().front(), "SetConsoleCursorInfo(stdout,25,1)");
  EXPECT_EQ(console.host.log.Calls().back(), "SetConsoleCursorInfo(stdout,25,0)");
  EXPECT_EQ(Screen().cursorVisible, 0);
}

// An already visible cursor gets no cursor calls at all.
TEST(ReadLine, LeavesAVisibleCursorAlone) {
  TestConsole console(12, 4);
  console.host.input.Type("a\r");
  ReadLine();
  EXPECT_EQ(console.host.log.Count("SetConsoleCursorInfo"), 0);
  EXPECT_TRUE(console.host.screen.Buffer().CursorInfo().bVisible);
}

// Two characters are typed without Enter. When input runs out with no hook, the memory host ends
// the run with its starved exit code, which appears here as ProcessExit.
TEST(ReadLine, WaitingForInputThatNeverComesEndsTheRun) {
  TestConsole console(12, 4);
  console.host.input.Type("ab");
  EXPECT_THROW(ReadLine(), test_support::ProcessExit);
  EXPECT_EQ(console.host.process.ExitCode(), MemoryInput::kStarvedExitCode);
}

}  // namespace
}  // namespace mirvane::console
