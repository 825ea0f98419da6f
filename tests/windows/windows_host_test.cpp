// The Windows host against a real console: each call goes through the host and its effect is read
// back with the platform's own calls. Run on Windows or under Wine; the console window checks need
// a console with a window (under Wine: a display), and are skipped without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/windows_api.h"

#include "platform/windows/console_window.h"
#include "platform/windows/windows_host.h"

namespace mp = mirvane::platform;

// Every allocation of this program through operator new is counted, so that a test can tell that a
// console call made none.
namespace {
// Counts every operator new call in this test program; a test reads it before and after the calls
// it measures.
std::atomic<long> allocations{0};
}  // namespace

// A zero-byte request asks malloc for one byte, so that a valid empty allocation is never mistaken
// for failure and thrown as bad_alloc.
void* operator new(std::size_t size) {
  allocations.fetch_add(1);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The pair is malloc and free, which the compiler cannot see once it has inlined them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
// The sized form must also use free, because every block here came from malloc.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

// Opens the console's own input or screen buffer by name, whatever the standard handles point to.
HANDLE OpenConsole(const char* name) {
  return ::CreateFileA(name, mp::GENERIC_READ | mp::GENERIC_WRITE,
                       mp::FILE_SHARE_READ | mp::FILE_SHARE_WRITE, nullptr, mp::OPEN_EXISTING, 0,
                       nullptr);
}

// A console of the test's own when it was started without one (under Wine with no terminal).
void EnsureConsole() {
  // If the input buffer opens, a console is already attached. Otherwise the process detaches and
  // creates a console of its own before any test opens handles.
  HANDLE input = OpenConsole("CONIN$");
  if (input != mp::INVALID_HANDLE_VALUE) {
    ::CloseHandle(input);
    return;
  }
  ::FreeConsole();
  ::AllocConsole();
}

::CONSOLE_SCREEN_BUFFER_INFO BufferInfo(HANDLE screen) {
  ::CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(screen, &info);
  return info;
}

::CHAR_INFO ReadCell(HANDLE screen, SHORT column, SHORT row) {
  ::CHAR_INFO cell{};
  ::SMALL_RECT region{column, row, column, row};
  ::ReadConsoleOutputA(screen, &cell, ::COORD{1, 1}, ::COORD{0, 0}, &region);
  // Reads a single cell at 0-based coordinates; zero-initialisation leaves it zero if the read
  // fails.
  return cell;
}

// Builds a cell of the platform layer's own CHAR_INFO type, as the host's calls take it, rather
// than the native structure.
mp::CHAR_INFO Cell(char character, mp::WORD attribute) {
  mp::CHAR_INFO cell;
  cell.Char.AsciiChar = character;
  cell.Attributes = attribute;
  return cell;
}

// Each test object opens fresh console handles through its member initialisers and closes them in
// TearDown. The host interfaces are bound to the process-wide Win32 roles.
class ConsoleTest : public ::testing::Test {
 protected:
  // Flushes the input queue so that records from an earlier test cannot be read here, and records
  // the buffer size that the edge tests measure against.
  void SetUp() override {
    ASSERT_NE(screen, mp::INVALID_HANDLE_VALUE);
    ASSERT_NE(input, mp::INVALID_HANDLE_VALUE);
    ::FlushConsoleInputBuffer(input);
    size = BufferInfo(screen).dwSize;
  }
  // The flush is repeated so that records a test queued but did not read cannot reach the next
  // test.
  void TearDown() override {
    ::FlushConsoleInputBuffer(input);
    ::CloseHandle(screen);
    ::CloseHandle(input);
  }

  mp::ConsoleScreen& screenHost = mp::win32::ScreenRole();
  mp::ConsoleInput& inputHost = mp::win32::InputRole();
  mp::ProcessServices& processHost = mp::win32::ProcessRole();
  mp::WindowLibrary& libraryHost = mp::win32::WindowLibraryRole();
  HANDLE screen = OpenConsole("CONOUT$");
  HANDLE input = OpenConsole("CONIN$");
  ::COORD size{};
};

// ---- Screen ------------------------------------------------------------------------------------

TEST_F(ConsoleTest, CellsArriveWithTheirBytesAndAttributes) {
  const std::vector<mp::CHAR_INFO> cells = {
      Cell('A', 0x07), Cell(' ', 0xF0), Cell('\x80', 0x8F), Cell('\xE9', 0xF0), Cell('\xFF', 0x1E),
      Cell('\x01', 0x70), Cell('z', 0x00),
  };
  const auto count = static_cast<SHORT>(cells.size());
  // The region is 7 cells wide, from column 3 to column 9 on row 2. It fits inside the buffer, so
  // the call must leave it unchanged.
  mp::SMALL_RECT region{3, 2, static_cast<SHORT>(3 + count - 1), 2};
  ASSERT_NE(screenHost.WriteConsoleOutputA(screen, cells.data(), mp::COORD{count, 1}, mp::COORD{0, 0}, &region), 0);
  EXPECT_EQ(region.Left, 3);
  EXPECT_EQ(region.Right, 3 + count - 1);
  for (SHORT i = 0; i < count; ++i) {
    const ::CHAR_INFO stored = ReadCell(screen, static_cast<SHORT>(3 + i), 2);
    EXPECT_EQ(stored.Char.AsciiChar, cells[static_cast<std::size_t>(i)].Char.AsciiChar) << "cell " << i;
    EXPECT_EQ(stored.Attributes, cells[static_cast<std::size_t>(i)].Attributes) << "cell " << i;
  }
}

TEST_F(ConsoleTest, AWritePastTheRightEdgeIsClippedAndTheRegionSaysSo) {
  const std::vector<mp::CHAR_INFO> cells(10, Cell('#', 0x2E));
  // Starting 4 columns from the right edge, only 4 of the 10 cells fit. The region's Right must
  // shrink to the last column.
  const auto left = static_cast<SHORT>(size.X - 4);
  mp::SMALL_RECT region{left, 1, static_cast<SHORT>(left + 9), 1};
  ASSERT_NE(screenHost.WriteConsoleOutputA(screen, cells.data(), mp::COORD{10, 1}, mp::COORD{0, 0}, &region), 0);
  EXPECT_EQ(region.Left, left);
  EXPECT_EQ(region.Right, size.X - 1);
  EXPECT_EQ(ReadCell(screen, static_cast<SHORT>(size.X - 1), 1).Char.AsciiChar, '#');
}

TEST_F(ConsoleTest, FillsRunOnAlongTheRowsAndStopAtTheBuffersEnd) {
  mp::DWORD written = 0;
  // A fill of 5 starting at column width−2 covers two cells of row 0 and columns 0–2 of row 1.
  const auto start = mp::COORD{static_cast<SHORT>(size.X - 2), 0};
  ASSERT_NE(screenHost.FillConsoleOutputCharacterA(screen, 'f', 5, start, &written), 0);
  EXPECT_EQ(written, 5u);
  EXPECT_EQ(ReadCell(screen, static_cast<SHORT>(size.X - 1), 0).Char.AsciiChar, 'f');
  // The fill continued onto row 1; column 2 is its last cell there.
  EXPECT_EQ(ReadCell(screen, 2, 1).Char.AsciiChar, 'f');

  ASSERT_NE(screenHost.FillConsoleOutputAttribute(screen, 0x5A, 5, start, &written), 0);
  EXPECT_EQ(written, 5u);
  const ::CHAR_INFO recoloured = ReadCell(screen, 0, 1);
  EXPECT_EQ(recoloured.Attributes, 0x5A);
  EXPECT_EQ(recoloured.Char.AsciiChar, 'f') << "an attribute fill keeps the characters";

  // Only 3 cells remain before the end of the buffer, so a request for 10 writes 3 and stops.
  const auto nearEnd = mp::COORD{static_cast<SHORT>(size.X - 3), static_cast<SHORT>(size.Y - 1)};
  screenHost.FillConsoleOutputCharacterA(screen, 'e', 10, nearEnd, &written);
  EXPECT_EQ(written, 3u);
}

TEST_F(ConsoleTest, AScrollMovesTheRowsUpAndFillsWhatItLeaves) {
  // Rows 0–2 get 'a', 'b' and 'c' with attributes 0x10, 0x11 and 0x12.
  for (SHORT r = 0; r < 3; ++r) {
    const std::vector<mp::CHAR_INFO> row(4, Cell(static_cast<char>('a' + r), static_cast<mp::WORD>(0x10 + r)));
    mp::SMALL_RECT region{0, r, 3, r};
    screenHost.WriteConsoleOutputA(screen, row.data(), mp::COORD{4, 1}, mp::COORD{0, 0}, &region);
  }
  const mp::SMALL_RECT moved{0, 1, 3, 2};
  const mp::CHAR_INFO fill = Cell('.', 0x2F);
  // Moving rows 1–2 to row 0 shifts them up one row. The vacated row 2 gets the fill cell.
  ASSERT_NE(screenHost.ScrollConsoleScreenBufferA(screen, &moved, nullptr, mp::COORD{0, 0}, &fill), 0);
  const struct {
    SHORT row;
    char character;
    WORD attribute;
  } expected[] = {{0, 'b', 0x11}, {1, 'c', 0x12}, {2, '.', 0x2F}};
  for (const auto& want : expected) {
    const ::CHAR_INFO cell = ReadCell(screen, 3, want.row);
    EXPECT_EQ(cell.Char.AsciiChar, want.character) << "row " << want.row;
    EXPECT_EQ(cell.Attributes, want.attribute) << "row " << want.row;
  }
}

TEST_F(ConsoleTest, CursorPositionAndBufferInfoMatchTheConsoles) {
  ASSERT_NE(screenHost.SetConsoleCursorPosition(screen, mp::COORD{5, 3}), 0);
  mp::CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_NE(screenHost.GetConsoleScreenBufferInfo(screen, &info), 0);
  const ::CONSOLE_SCREEN_BUFFER_INFO real = BufferInfo(screen);
  EXPECT_EQ(info.dwCursorPosition.X, 5);
  EXPECT_EQ(info.dwCursorPosition.Y, 3);
  EXPECT_EQ(info.dwSize.X, real.dwSize.X);
  EXPECT_EQ(info.dwSize.Y, real.dwSize.Y);
  EXPECT_EQ(info.wAttributes, real.wAttributes);
  EXPECT_EQ(info.srWindow.Left, real.srWindow.Left);
  EXPECT_EQ(info.srWindow.Top, real.srWindow.Top);
  EXPECT_EQ(info.srWindow.Right, real.srWindow.Right);
  EXPECT_EQ(info.srWindow.Bottom, real.srWindow.Bottom);
  EXPECT_EQ(info.dwMaximumWindowSize.X, real.dwMaximumWindowSize.X);
  EXPECT_EQ(info.dwMaximumWindowSize.Y, real.dwMaximumWindowSize.Y);

  // A column equal to the buffer width is outside the buffer. The call must fail and leave the
  // cursor at column 5.
  EXPECT_EQ(screenHost.SetConsoleCursorPosition(screen, mp::COORD{size.X, 0}), 0) << "outside the buffer";
  EXPECT_EQ(BufferInfo(screen).dwCursorPosition.X, 5);
}

TEST_F(ConsoleTest, CursorShapeGoesBothWays) {
  // The shapes pair sizes with visibility in both states, so each field's round trip is checked on
  // its own.
  const mp::CONSOLE_CURSOR_INFO shapes[] = {{37, mp::FALSE}, {100, mp::TRUE}, {10, mp::TRUE}};
  for (const auto& shape : shapes) {
    ASSERT_NE(screenHost.SetConsoleCursorInfo(screen, &shape), 0) << "size " << shape.dwSize;
    ::CONSOLE_CURSOR_INFO real{};
    ::GetConsoleCursorInfo(screen, &real);
    EXPECT_EQ(real.dwSize, shape.dwSize);
    EXPECT_EQ(real.bVisible, shape.bVisible) << "size " << shape.dwSize;
    mp::CONSOLE_CURSOR_INFO read;
    ASSERT_NE(screenHost.GetConsoleCursorInfo(screen, &read), 0);
    EXPECT_EQ(read.dwSize, shape.dwSize);
    EXPECT_EQ(read.bVisible, shape.bVisible);
  }
}

// ---- Input -------------------------------------------------------------------------------------

::INPUT_RECORD KeyRecord(bool down, char character, WORD scanCode, ::DWORD controlKeys) {
  ::INPUT_RECORD record{};
  record.EventType = mp::KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? 1 : 0;
  record.Event.KeyEvent.wRepeatCount = 1;
  // The virtual key code is the same for every record; the scan code, character and control keys
  // are what the cases vary.
  record.Event.KeyEvent.wVirtualKeyCode = 0x41;
  record.Event.KeyEvent.wVirtualScanCode = scanCode;
  record.Event.KeyEvent.uChar.AsciiChar = character;
  record.Event.KeyEvent.dwControlKeyState = controlKeys;
  return record;
}

::INPUT_RECORD FocusRecord() {
  ::INPUT_RECORD record{};
  record.EventType = mp::FOCUS_EVENT;
  record.Event.FocusEvent.bSetFocus = 1;
  return record;
}

TEST_F(ConsoleTest, KeyRecordsArriveFieldByFieldAndPeekingLeavesThemQueued) {
  const ::INPUT_RECORD queued[] = {
      KeyRecord(true, 'a', 0x1E, 0),
      KeyRecord(true, '!', 0x02, mp::SHIFT_PRESSED | mp::CAPSLOCK_ON),
      KeyRecord(false, 'a', 0x1E, mp::LEFT_ALT_PRESSED),
      KeyRecord(true, '\xE9', 0x1A, mp::RIGHT_ALT_PRESSED | mp::ENHANCED_KEY),
      KeyRecord(true, 0, 0x48, mp::ENHANCED_KEY),
      FocusRecord(),
  };
  ::DWORD written = 0;
  ASSERT_NE(::WriteConsoleInputA(input, queued, static_cast<::DWORD>(std::size(queued)), &written), 0);
  ASSERT_EQ(written, std::size(queued));

  // For each record, two peeks and then one read must all return it, so peeking removes nothing
  // and the read takes exactly one.
  int index = 0;
  for (const auto& want : queued) {
    mp::INPUT_RECORD peeked;
    mp::INPUT_RECORD again;
    mp::INPUT_RECORD taken;
    mp::DWORD count = 0;
    ASSERT_NE(inputHost.PeekConsoleInputA(input, &peeked, 1, &count), 0);
    ASSERT_EQ(count, 1u) << "record " << index;
    inputHost.PeekConsoleInputA(input, &again, 1, &count);
    ASSERT_NE(inputHost.ReadConsoleInputA(input, &taken, 1, &count), 0);
    ASSERT_EQ(count, 1u) << "record " << index;
    for (const mp::INPUT_RECORD* seen : {&peeked, &again, &taken}) {
      EXPECT_EQ(seen->EventType, want.EventType) << "record " << index;
      // A focus record carries only bSetFocus, so only that field is compared.
      if (want.EventType == mp::FOCUS_EVENT) {
        EXPECT_EQ(seen->Event.FocusEvent.bSetFocus, want.Event.FocusEvent.bSetFocus);
        continue;
      }
      const mp::KEY_EVENT_RECORD& key = seen->Event.KeyEvent;
      const ::KEY_EVENT_RECORD& real = want.Event.KeyEvent;
      EXPECT_EQ(key.bKeyDown, real.bKeyDown) << "record " << index;
      EXPECT_EQ(key.wRepeatCount, real.wRepeatCount) << "record " << index;
      EXPECT_EQ(key.wVirtualKeyCode, real.wVirtualKeyCode) << "record " << index;
      EXPECT_EQ(key.wVirtualScanCode, real.wVirtualScanCode) << "record " << index;
      EXPECT_EQ(key.uChar.AsciiChar, real.uChar.AsciiChar) << "record " << index;
      EXPECT_EQ(key.dwControlKeyState, real.dwControlKeyState) << "record " << index;
    }
    ++index;
  }
  mp::INPUT_RECORD none;
  // The count starts non-zero so that the test can see the call set it to 0 instead of leaving it
  // alone.
  mp::DWORD count = 7;
  EXPECT_NE(inputHost.PeekConsoleInputA(input, &none, 1, &count), 0);
  EXPECT_EQ(count, 0u) << "an empty queue answers at once";
}

// The screen layer writes runs of up to 256 cells and the keyboard layer takes one record at a
// time, a thousand times a second while a prompt waits: none of these calls allocates. Other
// lengths still work.
TEST_F(ConsoleTest, ARunOfCellsAndARecordPassWithoutAnAllocation) {
  // The 256-cell run stays within the measured case. The 300-cell run and the two-record read are
  // checked only for correct results.
  const std::vector<mp::CHAR_INFO> run(256, Cell('r', 0x1E));
  const std::vector<mp::CHAR_INFO> longer(300, Cell('w', 0x2E));
  const ::INPUT_RECORD queued[] = {KeyRecord(true, 'k', 0x25, 0), KeyRecord(true, 'l', 0x26, 0),
                                   KeyRecord(true, 'm', 0x32, 0)};
  ::DWORD written = 0;
  ASSERT_NE(::WriteConsoleInputA(input, queued, 3, &written), 0);
  mp::SMALL_RECT region{0, 0, 255, 0};
  mp::INPUT_RECORD peeked;
  mp::INPUT_RECORD taken;
  mp::DWORD peekedCount = 0;
  mp::DWORD takenCount = 0;

  // Only the write, the peek and the read lie between the two counter loads. Setup allocations,
  // such as the vectors, happen before them.
  const long before = allocations.load();
  const mp::BOOL wrote =
      screenHost.WriteConsoleOutputA(screen, run.data(), mp::COORD{256, 1}, mp::COORD{0, 0}, &region);
  inputHost.PeekConsoleInputA(input, &peeked, 1, &peekedCount);
  inputHost.ReadConsoleInputA(input, &taken, 1, &takenCount);
  const long made = allocations.load() - before;

  EXPECT_EQ(made, 0) << "allocations for a run of 256 cells, a peek and a read of one record";
  EXPECT_NE(wrote, 0);
  EXPECT_EQ(ReadCell(screen, 0, 0).Char.AsciiChar, 'r');
  EXPECT_EQ(peekedCount, 1u);
  EXPECT_EQ(takenCount, 1u);
  EXPECT_EQ(taken.Event.KeyEvent.uChar.AsciiChar, 'k');

  // Row 1 is written 300 cells wide. A narrower buffer clips the region, so reading at
  // region.Right checks the last cell actually written.
  region = {0, 1, 299, 1};
  ASSERT_NE(screenHost.WriteConsoleOutputA(screen, longer.data(), mp::COORD{300, 1},
                                           mp::COORD{0, 0}, &region),
            0);
  EXPECT_EQ(ReadCell(screen, static_cast<SHORT>(region.Right), 1).Char.AsciiChar, 'w');
  mp::INPUT_RECORD two[2];
  // 'k' has been taken; the two records left are 'l' and 'm'.
  ASSERT_NE(inputHost.ReadConsoleInputA(input, two, 2, &takenCount), 0);
  EXPECT_EQ(takenCount, 2u);
  EXPECT_EQ(two[1].Event.KeyEvent.uChar.AsciiChar, 'm');
}

// ---- Leaving -----------------------------------------------------------------------------------

TEST_F(ConsoleTest, ExitGivesBackTheInputModeAndCursorShapeFoundButKeepsTheOutputMode) {
  // A known input mode, cursor and output mode are set first, so that what the exiting process
  // restores can be told apart from what it set.
  constexpr ::DWORD kInputModeBefore = 0x7;  // processed, line input, echo
  const ::CONSOLE_CURSOR_INFO cursorBefore{25, 1};
  ::SetConsoleMode(input, kInputModeBefore);
  ::SetConsoleCursorInfo(screen, &cursorBefore);
  ::SetConsoleMode(screen, 0x3);

  const mp::CONSOLE_CURSOR_INFO hidden{50, mp::FALSE};
  // The block runs in a child process sharing this console. It changes the input mode twice, hides
  // the cursor and changes the output mode, then exits with code 5 through the host.
  EXPECT_EXIT(
      {
        processHost.SetConsoleMode(input, 0);
        processHost.SetConsoleMode(input, 0x10);
        screenHost.SetConsoleCursorInfo(screen, &hidden);
        processHost.SetConsoleMode(screen, 0x1);
        processHost.ExitProcess(5);
      },
      ::testing::ExitedWithCode(5), "");

  ::DWORD inputMode = 0;
  ::DWORD outputMode = 0;
  ::CONSOLE_CURSOR_INFO cursor{};
  ::GetConsoleMode(input, &inputMode);
  ::GetConsoleMode(screen, &outputMode);
  ::GetConsoleCursorInfo(screen, &cursor);
  // The input mode restored is the one found before the first change, not the intermediate value.
  EXPECT_EQ(inputMode, kInputModeBefore);
  EXPECT_EQ(cursor.dwSize, cursorBefore.dwSize);
  EXPECT_EQ(cursor.bVisible, cursorBefore.bVisible);
  // The final line resets the output mode so that later tests start from the same state.
  EXPECT_EQ(outputMode, 0x1u) << "the output mode is the program's and stays";
  ::SetConsoleMode(screen, 0x3);
}

// With an input handle that can never be read, the host must end the process with exit code 1. The
// ExitProcess(0) after the loop would give exit code 0 and fail the expectation.
TEST_F(ConsoleTest, AnInputThatCanNeverBeReadEndsTheProcess) {
  const HANDLE gone[] = {mp::INVALID_HANDLE_VALUE, nullptr};
  for (HANDLE handle : gone) {
    EXPECT_EXIT(
        {
          mp::INPUT_RECORD record;
          mp::DWORD count = 0;
          for (int attempt = 0; attempt < 1000; ++attempt) {
            inputHost.PeekConsoleInputA(handle, &record, 1, &count);
            inputHost.Sleep(1);
          }
          ::ExitProcess(0);  // still polling: the fault this guards against
        },
        ::testing::ExitedWithCode(1), "")
        << "handle " << handle;
  }
}

// ---- The console window ------------------------------------------------------------------------

class ConsoleWindowTest : public ConsoleTest {
 protected:
  // Window tests are skipped when the console has no visible window of its own.
  void SetUp() override {
    ConsoleTest::SetUp();
    window = ::GetConsoleWindow();
    if (window == nullptr || ::IsWindowVisible(window) == 0) {
      GTEST_SKIP() << "this console has no window of its own";
    }
  }

  // The window's frame once it has stopped changing: a console window living in another process
  // may still be catching up with a buffer resized just before.
  ::RECT SettledFrame() {
    ::RECT frame{};
    ::GetWindowRect(window, &frame);
    // The frame counts as settled after 10 consecutive equal samples taken 20 ms apart, or when 5
    // seconds have passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int unchanged = 0;
    while (unchanged < 10 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ::RECT now{};
      ::GetWindowRect(window, &now);
      unchanged = ::EqualRect(&now, &frame) ? unchanged + 1 : 0;
      frame = now;
    }
    return frame;
  }

  // Allocates by byte length, so the string holds the text's bytes rather than wide characters.
  mp::BSTR Ole(const std::string& text) {
    return libraryHost.SysAllocStringByteLen(text.data(), static_cast<mp::UINT>(text.size()));
  }

  HWND window = nullptr;
};

TEST_F(ConsoleWindowTest, TitleIsSetAndTheOldOneComesBackAsAnOleString) {
  ::SetConsoleTitleA("before the program");
  mp::BSTR title = Ole("Mirvane");
  mp::BSTR old = libraryHost.ConsoleTitle(title);
  char now[64] = {};
  ::GetConsoleTitleA(now, sizeof now);
  EXPECT_STREQ(now, "Mirvane");
  ASSERT_NE(old, nullptr);
  // Holds the old title as its 18 bytes, one per character, as the byte-length allocation
  // produces.
  EXPECT_EQ(::SysStringByteLen(reinterpret_cast<::BSTR>(old)), 18u);
  EXPECT_EQ(mp::win32::OleStringText(old), "before the program");
  libraryHost.SysFreeString(old);
  libraryHost.SysFreeString(title);
}

TEST_F(ConsoleWindowTest, TheApplicationIconIsSetOnTheWindow) {
  // Wine's console window, which lives in another process, keeps no icon given to it.
  const auto probe = reinterpret_cast<::LPARAM>(::LoadIconA(nullptr, MAKEINTRESOURCEA(32516)));
  ::SendMessageA(window, WM_SETICON, ICON_BIG, probe);
  // A probe icon is set and read back first. If the window does not keep it, there is nothing to
  // check.
  if (::SendMessageA(window, WM_GETICON, ICON_BIG, 0) != probe) {
    GTEST_SKIP() << "this console's window keeps no icon";
  }
  // The host sets the icon with this id as both the big and the small icon. For an id with no
  // icon, it returns 0.
  ASSERT_NE(libraryHost.ConsoleIcon(32512), 0);
  const auto expected = reinterpret_cast<::LRESULT>(::LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));
  EXPECT_EQ(::SendMessageA(window, WM_GETICON, ICON_BIG, 0), expected);
  EXPECT_EQ(::SendMessageA(window, WM_GETICON, ICON_SMALL, 0), expected);
  EXPECT_EQ(libraryHost.ConsoleIcon(-1), 0) << "no such icon";
}

TEST_F(ConsoleWindowTest, TheSystemMenuLosesRestoreSizeAndMaximizeAndNothingElse) {
  HMENU menu = ::GetSystemMenu(window, 0);
  // Wine does not hand out the menu of a window of another process, as the console's is.
  if (menu == nullptr) GTEST_SKIP() << "this console's system menu cannot be reached";
  const ::UINT kept[] = {SC_MOVE, SC_MINIMIZE, SC_CLOSE};
  const ::UINT removed[] = {SC_RESTORE, SC_SIZE, SC_MAXIMIZE};
  for (::UINT command : removed) {
    // All three commands to be removed must be present at the start, or the count check below
    // would prove nothing.
    ASSERT_NE(::GetMenuState(menu, command, MF_BYCOMMAND), static_cast<::UINT>(-1)) << command;
  }
  const int itemsBefore = ::GetMenuItemCount(menu);

  // The list mixes the three commands with other values. Since the count must drop by exactly
  // three, the other values must delete nothing.
  for (std::int32_t item : {0xF120, 0, 0xF000, -2, -1, 0xF030}) libraryHost.DeleteWindowMenuItem(item);

  EXPECT_EQ(::GetMenuItemCount(menu), itemsBefore - 3);
  for (::UINT command : removed) {
    EXPECT_EQ(::GetMenuState(menu, command, MF_BYCOMMAND), static_cast<::UINT>(-1)) << command;
  }
  for (::UINT command : kept) {
    EXPECT_NE(::GetMenuState(menu, command, MF_BYCOMMAND), static_cast<::UINT>(-1)) << command;
  }
  ::GetSystemMenu(window, 1);  // the window's own menu back for the other tests
}

TEST_F(ConsoleWindowTest, Console80xMakesBufferAndWindowEightyColumnsWide) {
  // Ending at 32 rows leaves a known height for the rejected counts below.
  for (std::int32_t rows : {32, 40, 32}) {
    libraryHost.Console80x(rows);
    const ::CONSOLE_SCREEN_BUFFER_INFO info = BufferInfo(screen);
    EXPECT_EQ(info.dwSize.X, 80) << rows << " rows";
    EXPECT_EQ(info.dwSize.Y, rows);
    EXPECT_EQ(info.srWindow.Left, 0) << rows << " rows";
    EXPECT_EQ(info.srWindow.Top, 0) << rows << " rows";
    EXPECT_EQ(info.srWindow.Right, 79) << rows << " rows";
    EXPECT_EQ(info.srWindow.Bottom, rows - 1) << rows << " rows";
  }
  // Zero, negative and oversized row counts return 0 and leave the buffer as it was.
  for (std::int32_t rows : {0, -3, 40000}) {
    EXPECT_EQ(libraryHost.Console80x(rows), 0) << rows << " rows";
    EXPECT_EQ(BufferInfo(screen).dwSize.Y, 32) << "unchanged after " << rows << " rows";
  }
}

TEST_F(ConsoleWindowTest, ConsoleMoveCentresTheWindowOnItsWorkArea) {
  // Settles first so that a resize from an earlier test cannot move the window after the call.
  SettledFrame();
  // These coordinates make the host centre the window on its monitor's work area, within one pixel
  // each way.
  ASSERT_NE(libraryHost.ConsoleMove(32767, 32767), 0);
  ::RECT frame = SettledFrame();
  ::MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const ::RECT& area = monitor.rcWork;
  EXPECT_NEAR(frame.left - area.left, area.right - frame.right, 1);
  EXPECT_NEAR(frame.top - area.top, area.bottom - frame.bottom, 1);

  // Other coordinates place the window's frame exactly at that screen position.
  ASSERT_NE(libraryHost.ConsoleMove(10, 20), 0);
  frame = SettledFrame();
  EXPECT_EQ(frame.left, 10);
  EXPECT_EQ(frame.top, 20);
}

// What a user sees of the box: found by its caption, read, then dismissed with its OK button.
struct SeenBox {
  // Set once the dialog with the expected caption has been found.
  bool found = false;
  // The dialog's owner window, which must be the console window.
  HWND owner = nullptr;
  // The text of every child window, in enumeration order.
  std::vector<std::string> texts;
  // How many children have the Button class.
  int buttons = 0;
};

// Called for each child of the dialog. It counts buttons, collects every child's text, and returns
// 1 so that enumeration continues.
BOOL CALLBACK ReadBoxChild(HWND child, ::LPARAM parameter) {
  auto* seen = reinterpret_cast<SeenBox*>(parameter);
  char className[32] = {};
  char text[128] = {};
  ::GetClassNameA(child, className, sizeof className);
  ::GetWindowTextA(child, text, sizeof text);
  if (std::string(className) == "Button") ++seen->buttons;
  seen->texts.emplace_back(text);
  return 1;
}

TEST_F(ConsoleWindowTest, TheMessageBoxIsOwnedByTheConsoleShowsTheTextAndWaitsForOk) {
  SeenBox seen;
  // Stands in for the user: it polls for up to 20 s for a dialog-class window with the caption,
  // reads it, then posts OK so that the blocking message-box call returns.
  std::thread user([&seen] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    HWND box = nullptr;
    while (box == nullptr && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      box = ::FindWindowA("#32770", "  ERROR");
    }
    if (box == nullptr) return;
    seen.found = true;
    seen.owner = ::GetWindow(box, GW_OWNER);
    ::EnumChildWindows(box, ReadBoxChild, reinterpret_cast<::LPARAM>(&seen));
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  mp::BSTR text = Ole("You must respond either F or M  ");
  mp::BSTR caption = Ole("  ERROR");
  // Blocks on this thread until the posted OK closes the box.
  const std::int32_t answer = libraryHost.ConsoleMessageBox(text, 0, caption, 0, 0);
  // Joining before the checks ensures that the other thread has finished writing seen.
  user.join();
  libraryHost.SysFreeString(text);
  libraryHost.SysFreeString(caption);

  ASSERT_TRUE(seen.found);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(seen.owner, window);
  EXPECT_EQ(seen.buttons, 1) << "OK alone";
  EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(), "You must respond either F or M  "),
            seen.texts.end());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  // A console must exist before RUN_ALL_TESTS, because each ConsoleTest opens CONIN$ and CONOUT$
  // when it is constructed.
  EnsureConsole();
  return RUN_ALL_TESTS();
}
