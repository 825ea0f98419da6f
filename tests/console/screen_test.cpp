/*
 * Checks the screen layer. PrintText writes cells at the cursor, wraps at the right edge and
 * scrolls when text passes the last row; after the bottom-right cell is filled, the scroll stays
 * pending until more output needs it. Locate, SetColor, the cursor-shape calls, PrintNewLine,
 * ClearScreen and CursorRow move the cursor or change the colours, cursor and state held in
 * Screen(). Cases start from a fresh TestConsole, often with kPainted drawn, so cells left alone
 * still show their digits. The host's call log checks how many console calls each operation makes
 * and with what arguments.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "console/screen_internal.h"
#include "console_fixture.h"

namespace mirvane::console {
namespace {

// Each row repeats its own number, so rows can be told apart after a scroll.
const std::vector<std::string> kPainted = {"11111111", "22222222", "33333333", "44444444"};

// scrollPending expects Screen().scrollPending to be 0xFF when true and 0 when false.
struct PrintCase {
  const char* name;
  int row;
  int column;
  std::string text;
  std::vector<std::string> rows;
  int cursorRow;
  int cursorColumn;
  bool scrollPending;
};

// "abcdef" from row 1, column 5 fills columns 5 to 8 and wraps "ef" onto row 2. "wxyz" from row 4,
// column 5 fills the bottom-right cell: nothing scrolls, the cursor shows row 4, column 1 and the
// scroll is pending. Twelve characters from row 3, column 7 end row 3 with "AB" and fill row 4
// with "CDEFGHIJ". "KL" then scrolls everything up once and starts the new blank row. Control
// bytes, NUL included, are written as cells, not acted on.
TEST(PrintText, WrapsAtTheRightEdgeAndDefersTheLastRowsScroll) {
  const std::vector<PrintCase> cases = {
      {"inside a row", 2, 3, "abc", {"11111111", "22abc222", "33333333", "44444444"}, 2, 6, false},
      {"ending at the right edge of row 1", 1, 1, "abcdefgh",
       {"abcdefgh", "22222222", "33333333", "44444444"}, 2, 1, false},
      {"wrapping onto the next row", 1, 5, "abcdef",
       {"1111abcd", "ef222222", "33333333", "44444444"}, 2, 3, false},
      {"ending at the last cell of the last row", 4, 5, "wxyz",
       {"11111111", "22222222", "33333333", "4444wxyz"}, 4, 1, true},
      {"needing more rows than remain", 3, 7, "ABCDEFGHIJKL",
       {"22222222", "333333AB", "CDEFGHIJ", "KL      "}, 4, 3, false},
      {"filling the last row twice", 4, 1, "ABCDEFGHIJKLMNOP",
       {"22222222", "33333333", "ABCDEFGH", "IJKLMNOP"}, 4, 1, true},
      {"bytes that mean something elsewhere", 1, 1, std::string("a\a\b\t\n\r\0z", 8),
       {std::string("a\a\b\t\n\r\0z", 8), "22222222", "33333333", "44444444"}, 2, 1, false},
      {"nothing", 3, 4, "", kPainted, 3, 4, false},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(8, 4);
    console.Draw(kPainted);
    Locate(c.row, c.column);
    PrintText(c.text);
    console.ExpectRows(c.rows);
    console.ExpectCursor(c.cursorRow, c.cursorColumn);
    EXPECT_EQ(Screen().scrollPending, c.scrollPending ? 0xFF : 0);
    EXPECT_EQ(console.host.input.BeepCount(), 0);
  }
}

// Empty text after a fill of the last row logs no call and leaves the scroll pending.
TEST(PrintText, EmptyTextMakesNoConsoleCall) {
  TestConsole console(8, 4);
  Locate(4, 1);
  PrintText("ABCDEFGH");
  console.host.log.Clear();
  PrintText("");
  EXPECT_EQ(console.host.log.Calls(), Calls{});
  EXPECT_EQ(Screen().scrollPending, 0xFF);
}

// "ab" in 0 on 15 gets 0xF0. SetColor(8, -1, 0) keeps background 15, because -1 is out of range,
// so 'c' gets 8 | 15 << 4 = 0xF8. The rest of the row keeps 0x07.
TEST(PrintText, WritesInTheCurrentColours) {
  TestConsole console(8, 2);
  SetColor(0, 15, 0);
  PrintText("ab");
  SetColor(8, -1, 0);
  PrintChar('c');
  const std::vector<platform::WORD> expected = {0xF0, 0xF0, 0xF8, 0x07, 0x07, 0x07, 0x07, 0x07};
  EXPECT_EQ(console.host.screen.RowAttributes(1), expected);
}

// next runs after "ABCDEFGH" has filled row 4 and left the scroll pending.
struct PendingCase {
  const char* name;
  std::function<void()> next;  // what follows text that filled the bottom-right cell
  std::vector<std::string> rows;
  int cursorRow;
  int cursorColumn;
};

// More text carries out the pending scroll before writing. A line end scrolls twice: once for the
// pending scroll and once for itself. Any Locate cancels it, even with both coordinates out of
// range; that Locate keeps the cursor at row 4, column 1, so "xy" overwrites "AB". Empty text and
// CursorRow keep it pending, and meanwhile CursorRow reports row 4.
TEST(PendingScroll, IsDoneOrCancelledByWhatComesNext) {
  const std::vector<PendingCase> cases = {
      {"nothing", [] {}, {"11111111", "22222222", "33333333", "ABCDEFGH"}, 4, 1},
      {"more text scrolls first", [] { PrintText("xy"); },
       {"22222222", "33333333", "ABCDEFGH", "xy      "}, 4, 3},
      {"a line end scrolls twice", [] { PrintNewLine(); },
       {"33333333", "ABCDEFGH", "        ", "        "}, 4, 1},
      {"Locate out of range cancels it", [] { Locate(0, 0); PrintText("xy"); },
       {"11111111", "22222222", "33333333", "xyCDEFGH"}, 4, 3},
      {"Locate in range cancels it", [] { Locate(1, 2); PrintText("xy"); },
       {"1xy11111", "22222222", "33333333", "ABCDEFGH"}, 1, 4},
      {"empty text keeps it", [] { PrintText(""); PrintText("x"); },
       {"22222222", "33333333", "ABCDEFGH", "x       "}, 4, 2},
      {"CursorRow keeps it", [] { EXPECT_EQ(CursorRow(), 4); PrintText("x"); },
       {"22222222", "33333333", "ABCDEFGH", "x       "}, 4, 2},
  };
  for (const PendingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(8, 4);
    console.Draw(kPainted);
    Locate(4, 1);
    PrintText("ABCDEFGH");
    c.next();
    console.ExpectRows(c.rows);
    console.ExpectCursor(c.cursorRow, c.cursorColumn);
  }
}

// The new row is blanked in the colour current when the scroll is carried out, not when it became
// pending. "abcd" filled row 2 in 0x07; after SetColor(15, 1, 0) the 'x' scrolls it to row 1, and
// row 2 comes in as 15 | 1 << 4 = 0x1F.
TEST(PendingScroll, BlanksTheNewRowInTheColoursOfTheScroll) {
  TestConsole console(4, 2);
  Locate(2, 1);
  PrintText("abcd");
  SetColor(15, 1, 0);
  PrintText("x");
  EXPECT_EQ(console.host.screen.RowAttributes(1), (std::vector<platform::WORD>(4, 0x07)));
  EXPECT_EQ(console.host.screen.RowAttributes(2), (std::vector<platform::WORD>(4, 0x1F)));
  EXPECT_EQ(console.host.screen.Row(2), "x   ");
}

// A line end only moves the cursor; it writes no cell.
TEST(PrintNewLine, MovesToTheNextRowWritingNothing) {
  TestConsole console(8, 4);
  console.Draw(kPainted);
  Locate(2, 5);
  console.host.log.Clear();
  PrintNewLine();
  console.ExpectRows(kPainted);
  console.ExpectCursor(3, 1);
  EXPECT_EQ(console.host.log.Count("WriteConsoleOutputA"), 0);
}

// "abcdefgh" leaves the cursor at row 2, column 1. The line end then moves it to row 3, so row 2
// stays empty.
TEST(PrintNewLine, AfterTextEndingAtTheRightEdgeLeavesAnEmptyRow) {
  TestConsole console(8, 4);
  PrintText("abcdefgh");
  PrintNewLine();
  PrintText("z");
  console.ExpectRows({"abcdefgh", "        ", "z       ", "        "});
}

// On the last row a line end scrolls once. A blank row 4 comes in, with the cursor at its column
// 1.
TEST(PrintNewLine, OnTheLastRowScrollsOnce) {
  TestConsole console(8, 4);
  console.Draw(kPainted);
  Locate(4, 3);
  PrintNewLine();
  console.ExpectRows({"22222222", "33333333", "44444444", "        "});
  console.ExpectCursor(4, 1);
}

struct LocateCase {
  int row;
  int column;
  int cursorRow;
  int cursorColumn;
};

// Locate(2, 3) runs first. A coordinate outside 1 to 4 for rows, or 1 to 8 for columns, is ignored
// on its own and the old value kept: Locate(0, 5) gives row 2, column 5 and Locate(4, 9) gives row
// 4, column 3. The log gives the console position zero-based, column first.
TEST(Locate, KeepsEachCoordinateThatIsOutOfRange) {
  const std::vector<LocateCase> cases = {
      {1, 1, 1, 1},   {4, 8, 4, 8},   {0, 5, 2, 5},     {3, 0, 3, 3},
      {5, 9, 2, 3},   {-1, -1, 2, 3}, {4, 9, 4, 3},     {INT_MAX, INT_MIN, 2, 3},
  };
  for (const LocateCase& c : cases) {
    SCOPED_TRACE("Locate(" + std::to_string(c.row) + ", " + std::to_string(c.column) + ")");
    TestConsole console(8, 4);
    Locate(2, 3);
    console.host.log.Clear();
    Locate(c.row, c.column);
    console.ExpectCursor(c.cursorRow, c.cursorColumn);
    // The console's cursor is always set, even to where it already is.
    EXPECT_EQ(console.host.log.CallsNamed("SetConsoleCursorPosition"),
              (Calls{"SetConsoleCursorPosition(stdout," + std::to_string(c.cursorColumn - 1) + "," +
                     std::to_string(c.cursorRow - 1) + ")"}));
  }
}

struct ColorCase {
  std::int32_t foreground;
  std::int32_t background;
  std::int32_t expectedForeground;
  std::int32_t expectedBackground;
};

// A colour outside 0 to 15 is ignored and the start-up value kept, foreground 7 or background 0;
// so (16, 15) gives 7 on 15. The default attribute becomes foreground | background << 4, for
// example 15 | 8 << 4 = 0x8F, set by one SetConsoleTextAttribute call. With a count of 0 no cell
// on the screen changes.
TEST(SetColor, KeepsEachColourOutsideZeroToFifteen) {
  const std::vector<ColorCase> cases = {
      {15, 8, 15, 8},  {16, 15, 7, 15}, {-1, -1, 7, 0}, {0, 16, 0, 0},
      {15, -5, 15, 0}, {INT_MIN, 3, 7, 3}, {0, 0, 0, 0},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE("SetColor(" + std::to_string(c.foreground) + ", " + std::to_string(c.background) +
                 ")");
    TestConsole console(8, 4);
    SetColor(c.foreground, c.background, 0);
    EXPECT_EQ(Screen().foreground, c.expectedForeground);
    EXPECT_EQ(Screen().background, c.expectedBackground);
    const auto attribute = c.expectedForeground | c.expectedBackground << 4;
    EXPECT_EQ(console.host.screen.Buffer().DefaultAttribute(), attribute);
    EXPECT_EQ(console.host.log.Count("SetConsoleTextAttribute"), 1);
    EXPECT_EQ(console.host.screen.Row(1), "        ");
    EXPECT_EQ(console.host.screen.RowAttributes(1), (std::vector<platform::WORD>(8, 0x07)));
  }
}

// From row 1, column 3 of a 4x3 screen, a count of 3 recolours columns 3 and 4 of row 1 and column
// 1 of row 2. It does so with one fill starting at x=2, y=0, and leaves the characters and the
// cursor alone.
TEST(SetColor, RecoloursTheCountFromTheCursorOnInOneFill) {
  TestConsole console(4, 3);
  console.Draw({"abcd", "efgh", "ijkl"});
  Locate(1, 3);
  console.host.log.Clear();
  SetColor(0, 15, 3);
  EXPECT_EQ(console.host.log.CallsNamed("FillConsoleOutputAttribute"),
            (Calls{"FillConsoleOutputAttribute(stdout,0xF0,3,2,0)"}));
  console.ExpectRows({"abcd", "efgh", "ijkl"});
  using Attributes = std::vector<platform::WORD>;
  EXPECT_EQ(console.host.screen.RowAttributes(1), (Attributes{0x07, 0x07, 0xF0, 0xF0}));
  EXPECT_EQ(console.host.screen.RowAttributes(2), (Attributes{0xF0, 0x07, 0x07, 0x07}));
  console.ExpectCursor(1, 3);
}

// A negative count recolours nothing.
TEST(SetColor, ANegativeCountRecoloursNothing) {
  TestConsole console(4, 2);
  SetColor(0, 15, -1);
  EXPECT_EQ(console.host.screen.RowAttributes(1), (std::vector<platform::WORD>(4, 0x07)));
  EXPECT_EQ(console.host.screen.RowAttributes(2), (std::vector<platform::WORD>(4, 0x07)));
}

struct CursorCase {
  std::int32_t mode;
  std::int32_t size;
  bool visible;
};

// From a hidden cursor of size 25: modes 1 to 99 set that size, raised to at least 10, and show
// the cursor. Modes of 100 or more give 99. Negative modes show it at its old size, and 0 hides it
// at 25. The stored state and the console must agree, with no temporary change left pending.
TEST(SetCursorVisible, ClampsSizesAndSetsVisibility) {
  // Start: size 25, hidden.
  const std::vector<CursorCase> cases = {
      {1, 10, true},   {9, 10, true},    {10, 10, true},     {50, 50, true},  {99, 99, true},
      {100, 99, true}, {150, 99, true},  {INT_MAX, 99, true}, {-1, 25, true}, {INT_MIN, 25, true},
      {0, 25, false},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE("SetCursorVisible(" + std::to_string(c.mode) + ")");
    TestConsole console(8, 4);
    SetCursorVisible(0);
    SetCursorVisible(c.mode);
    EXPECT_EQ(Screen().cursorSize, c.size);
    EXPECT_EQ(Screen().cursorVisible != 0, c.visible);
    EXPECT_EQ(console.host.screen.Buffer().CursorInfo().dwSize,
              static_cast<platform::DWORD>(c.size));
    EXPECT_EQ(console.host.screen.Buffer().CursorInfo().bVisible != 0, c.visible);
    EXPECT_EQ(Screen().cursorRestorePending, 0);
  }
}

// The temporary calls change only what the console shows, never the stored shape. The second
// HideCursorTemporarily hides again because the stored cursor is still visible, and RestoreCursor
// shows it. ShowCursorTemporarily on a visible cursor logs nothing, and the second RestoreCursor
// has nothing to undo.
TEST(TemporaryCursor, ChangesOnlyWhatTheConsoleShowsUntilRestored) {
  TestConsole console(8, 4);
  HideCursorTemporarily();
  EXPECT_FALSE(console.host.screen.Buffer().CursorInfo().bVisible);
  EXPECT_NE(Screen().cursorVisible, 0);
  HideCursorTemporarily();  // the stored cursor is still visible, so it hides again
  RestoreCursor();
  EXPECT_TRUE(console.host.screen.Buffer().CursorInfo().bVisible);
  ShowCursorTemporarily();  // visible: does nothing
  RestoreCursor();
  EXPECT_EQ(console.host.log.CallsNamed("SetConsoleCursorInfo"),
            (Calls{"SetConsoleCursorInfo(stdout,25,0)", "SetConsoleCursorInfo(stdout,25,0)",
                   "SetConsoleCursorInfo(stdout,25,1)"}));
  EXPECT_EQ(Screen().cursorRestorePending, 0);
}

// After size 40 is set and the cursor hidden, ShowCursorTemporarily shows it at 40 while Screen()
// still records it hidden. The first RestoreCursor hides it again; the second logs nothing.
TEST(TemporaryCursor, ShowsAHiddenCursorAtItsStoredSize) {
  TestConsole console(8, 4);
  SetCursorVisible(40);
  SetCursorVisible(0);
  console.host.log.Clear();
  ShowCursorTemporarily();
  EXPECT_EQ(Screen().cursorVisible, 0);
  RestoreCursor();
  RestoreCursor();  // nothing left to undo
  EXPECT_EQ(console.host.log.CallsNamed("SetConsoleCursorInfo"),
            (Calls{"SetConsoleCursorInfo(stdout,40,1)", "SetConsoleCursorInfo(stdout,40,0)"}));
}

// Builds ClearScreen's expected log. First a hide if the cursor is visible. Then fills of
// width*height blanks and attribute 0x1E from cell 0,0, and a move to the top left. Then 16
// four-cell writes, 64 blanks, each followed by a cursor move. Last, a move back to 0,0 and the
// cursor shown again if it was visible.
Calls ExpectedClearScreenCalls(int width, int height, bool cursorVisible) {
  Calls calls;
  if (cursorVisible) calls.push_back("SetConsoleCursorInfo(stdout,25,0)");
  const std::string cells = std::to_string(width * height);
  calls.push_back("GetConsoleScreenBufferInfo(stdout)");
  calls.push_back("FillConsoleOutputCharacterA(stdout,0x20," + cells + ",0,0)");
  calls.push_back("FillConsoleOutputAttribute(stdout,0x1E," + cells + ",0,0)");
  calls.push_back("GetConsoleScreenBufferInfo(stdout)");
  calls.push_back("SetConsoleCursorPosition(stdout,0,0)");
  // x and y follow where each write lands. After a write reaches the right edge the next one
  // starts a row lower, except on the last row, where the scroll stays pending and y stays.
  int x = 0;
  int y = 0;
  for (int i = 0; i < 16; ++i) {
    calls.push_back("GetConsoleScreenBufferInfo(stdout)");
    calls.push_back("WriteConsoleOutputA(stdout,4x1,0,0," + std::to_string(x) + "," +
                    std::to_string(y) + "," + std::to_string(x + 3) + "," + std::to_string(y) + ")");
    x += 4;
    if (x == width) {
      x = 0;
      if (y + 1 < height) ++y;
    }
    calls.push_back("SetConsoleCursorPosition(stdout," + std::to_string(x) + "," +
                    std::to_string(y) + ")");
  }
  calls.push_back("GetConsoleScreenBufferInfo(stdout)");
  calls.push_back("SetConsoleCursorPosition(stdout,0,0)");
  if (cursorVisible) calls.push_back("SetConsoleCursorInfo(stdout,25,1)");
  return calls;
}

TEST(ClearScreen, BlanksEveryCellInTheCurrentColoursWithTwoFills) {
  // Runs with the cursor shown and hidden; only a shown cursor is hidden around the clear and
  // shown again afterwards.
  for (const bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "cursor shown" : "cursor hidden");
    // 16 x 4: the 64 blanks end in the bottom-right cell, and the closing Locate cancels the
    // scroll that leaves pending.
    TestConsole console(16, 4);
    console.Draw({"0123456789abcdef", "0123456789abcdef", "0123456789abcdef", "0123456789abcdef"});
    SetCursorVisible(visible ? -1 : 0);
    SetColor(14, 1, 0);
    Locate(3, 5);
    console.host.log.Clear();
    ClearScreen();
    EXPECT_EQ(console.host.log.Calls(), ExpectedClearScreenCalls(16, 4, visible));
    for (int row = 1; row <= 4; ++row) {
      EXPECT_EQ(console.host.screen.Row(row), std::string(16, ' ')) << "row " << row;
      EXPECT_EQ(console.host.screen.RowAttributes(row), std::vector<platform::WORD>(16, 0x1E))
          << "row " << row;
    }
    console.ExpectCursor(1, 1);
    // The closing Locate must have cancelled the scroll the blanks left pending.
    EXPECT_EQ(Screen().scrollPending, 0);
    EXPECT_EQ(console.host.screen.Buffer().CursorInfo().bVisible != 0, visible);
  }
}

// On 4x2 the 64 blanks fill the screen eight times over. The scrolls bring in only blank rows, so
// the screen ends blank with the cursor at the top left.
TEST(ClearScreen, OnAScreenSmallerThanItsBlanksScrollsOnlyBlanks) {
  TestConsole console(4, 2);
  console.Draw({"abcd", "efgh"});
  ClearScreen();
  console.ExpectRows({"    ", "    "});
  console.ExpectCursor(1, 1);
}

// On 80x32 there is one write per row touched and one size query, plus one for each scroll, with a
// single cursor move. 250 characters from row 31: rows 31 and 32 take 160. The 161st scrolls and
// 80 more fill row 32 again; the 241st scrolls and 10 remain. That gives 4 writes and 2 scrolls.
// Similarly, 2405 characters from row 32 give 31 writes and 30 scrolls.
TEST(WriteCells, OneWritePerRowTouchedAndAFixedNumberOfQueries) {
  struct Case {
    const char* name;
    int row;
    std::size_t length;
    int writes;
    int queries;  // one, plus one per scroll
  };
  const std::vector<Case> cases = {
      {"one cell", 1, 1, 1, 1},
      {"three rows", 1, 200, 3, 1},
      {"a whole screen", 1, 80 * 32, 32, 1},
      {"two scrolls at the bottom", 31, 250, 4, 3},
      {"thirty scrolls", 32, 80 * 30 + 5, 31, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(80, 32);
    Locate(c.row, 1);
    console.host.log.Clear();
    PrintText(std::string(c.length, 'x'));
    EXPECT_EQ(console.host.log.Count("WriteConsoleOutputA"), c.writes);
    EXPECT_EQ(console.host.log.Count("GetConsoleScreenBufferInfo"), c.queries);
    EXPECT_EQ(console.host.log.Count("ScrollConsoleScreenBufferA"), c.queries - 1);
    EXPECT_EQ(console.host.log.Count("SetConsoleCursorPosition"), 1);
  }
}

// 'a' fills the bottom-right cell and 'b' scrolls. The logged scroll takes rows 1 to 31,
// zero-based, up to the top and fills with blanks in the current 0xF0.
TEST(WriteCells, ScrollsTheWholeScreenButItsTopRowWithABlankFill) {
  TestConsole console(80, 32);
  SetColor(0, 15, 0);
  Locate(32, 80);
  PrintText("ab");
  EXPECT_EQ(console.host.log.CallsNamed("ScrollConsoleScreenBufferA"),
            (Calls{"ScrollConsoleScreenBufferA(stdout,0,1,79,31,-,0,0,0x20,0xF0)"}));
}

// Rows wider than kStagingCells are written in several runs. A full row takes width divided by
// kStagingCells, rounded up, and the seven characters on row 2 take one more. After width + 7
// characters the cursor is at row 2, column 8.
TEST(WriteCells, AScreenWiderThanTheStagingAreaLosesNothing) {
  for (const int width : {255, 256, 257, 600}) {
    SCOPED_TRACE("width " + std::to_string(width));
    TestConsole console(width, 3);
    std::string text;
    for (int i = 0; i < width + 7; ++i) text += static_cast<char>('a' + i % 26);
    console.host.log.Clear();
    PrintText(text);
    EXPECT_EQ(console.host.screen.Row(1), text.substr(0, static_cast<std::size_t>(width)));
    EXPECT_EQ(console.host.screen.RowTrimmed(2), text.substr(static_cast<std::size_t>(width)));
    console.ExpectCursor(2, 8);
    // Integer division rounded up: adding kStagingCells - 1 before dividing counts a partly filled
    // last run.
    const int runsPerRow = (width + kStagingCells - 1) / kStagingCells;
    EXPECT_EQ(console.host.log.Count("WriteConsoleOutputA"), runsPerRow + 1);
  }
}

// The console input handle is no screen, so the buffer-size query fails, and PrintText returns
// without writing a cell.
TEST(WriteCells, WithoutAScreenWritesNothingAndReturns) {
  TestConsole console(8, 4);
  Screen().screenHandle = MemoryHandles::kConsoleInput;  // not a screen: the size query fails
  PrintText("abc");
  EXPECT_EQ(console.host.log.Count("WriteConsoleOutputA"), 0);
  EXPECT_EQ(console.host.screen.Row(1), "        ");
}

// CursorRow asks the console each time rather than keeping a copy. Once the buffer is shrunk to
// two rows, it returns 2.
TEST(CursorRow, IsTheConsolesRowPlusOne) {
  TestConsole console(8, 4);
  EXPECT_EQ(CursorRow(), 1);
  Locate(3, 2);
  EXPECT_EQ(CursorRow(), 3);
  console.host.screen.Buffer().Resize(8, 2);  // a change made elsewhere shows at once
  EXPECT_EQ(CursorRow(), 2);
}

struct StartupCase {
  const char* name;
  std::function<void(MemoryHost&)> arrange;
  std::int32_t size;
  bool visible;
  Calls calls;
};

// The first handle is asked first. If it fails or reports size 0, the second handle is asked. A
// nonzero size is taken together with its visibility. If the second also fails or reports 0, the
// size falls back to 10, visible, and that shape is set on the first handle.
TEST(StartupCursorShape, FallsBackToStandardOutputThenToSizeTenVisible) {
  const platform::HANDLE err = MemoryHandles::kStandardError;
  const platform::HANDLE out = MemoryHandles::kStandardOutput;
  const std::vector<StartupCase> cases = {
      {"the screen's own", [&](MemoryHost& h) { h.screen.ReportCursorInfo(err, {50, 0}); }, 50,
       false,
       {"GetConsoleCursorInfo(stderr)"}},
      {"screen fails, standard output answers",
       [&](MemoryHost& h) {
         h.screen.FailGetCursorInfo(err);
         h.screen.ReportCursorInfo(out, {30, 1});
       },
       30, true, {"GetConsoleCursorInfo(stderr)", "GetConsoleCursorInfo(stdout)"}},
      {"screen reports 0, standard output fails",
       [&](MemoryHost& h) {
         h.screen.ReportCursorInfo(err, {0, 0});
         h.screen.FailGetCursorInfo(out);
       },
       10, true,
       {"GetConsoleCursorInfo(stderr)", "GetConsoleCursorInfo(stdout)",
        "SetConsoleCursorInfo(stderr,10,1)"}},
      {"screen reports 0, standard output answers",
       [&](MemoryHost& h) {
         h.screen.ReportCursorInfo(err, {0, 1});
         h.screen.ReportCursorInfo(out, {30, 0});
       },
       30, false, {"GetConsoleCursorInfo(stderr)", "GetConsoleCursorInfo(stdout)"}},
      {"screen fails, standard output reports 0",
       [&](MemoryHost& h) {
         h.screen.FailGetCursorInfo(err);
         h.screen.ReportCursorInfo(out, {0, 0});
       },
       10, true,
       {"GetConsoleCursorInfo(stderr)", "GetConsoleCursorInfo(stdout)",
        "SetConsoleCursorInfo(stderr,10,1)"}},
  };
  for (const StartupCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(8, 4);
    c.arrange(console.host);
    console.host.log.Clear();
    ReadStartupCursorShape(err, out);
    EXPECT_EQ(Screen().cursorSize, c.size);
    EXPECT_EQ(Screen().cursorVisible != 0, c.visible);
    EXPECT_EQ(console.host.log.Calls(), c.calls);
  }
}

// Before the reset, PrintText on row 4 leaves a scroll pending and HideCursorTemporarily leaves a
// restore pending. ResetScreenState clears both, sets the colours back to 7 on 0 and takes the new
// handle, but keeps cursor size 60.
TEST(ResetScreenState, ResetsColoursAndFlagsButKeepsTheCursorShape) {
  TestConsole console(8, 4);
  SetColor(1, 2, 0);
  SetCursorVisible(60);
  HideCursorTemporarily();
  Locate(4, 1);
  PrintText("abcdefgh");
  ResetScreenState(MemoryHandles::kStandardError);
  EXPECT_EQ(Screen().foreground, 7);
  EXPECT_EQ(Screen().background, 0);
  EXPECT_EQ(Screen().scrollPending, 0);
  EXPECT_EQ(Screen().cursorRestorePending, 0);
  EXPECT_EQ(Screen().cursorSize, 60);
  EXPECT_EQ(Screen().screenHandle, MemoryHandles::kStandardError);
}

}  // namespace
}  // namespace mirvane::console
