// The roles a host without a Windows console builds on: the screen left as text, and the screen,
// input, process and window-library roles with their hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/emulated/console_handles.h"
#include "platform/emulated/emulated_input.h"
#include "platform/emulated/emulated_process.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/emulated/emulated_window_library.h"
#include "platform/emulated/ole_strings.h"
#include "platform/emulated/screen_text.h"

namespace mirvane::platform::emulated {
namespace {

// Writes the bytes as one row of cells with attribute 0x07 from the given column; the region's
// right edge is inclusive, so it ends at column + width − 1. A failed ASSERT_TRUE leaves only this
// helper, not the calling test.
void Write(ScreenBuffer& buffer, int column, int row, std::string_view bytes) {
  std::vector<CHAR_INFO> cells(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    cells[i].Char.AsciiChar = bytes[i];
    cells[i].Attributes = 0x07;
  }
  const auto width = static_cast<SHORT>(bytes.size());
  SMALL_RECT region{static_cast<SHORT>(column), static_cast<SHORT>(row),
                    static_cast<SHORT>(column + width - 1), static_cast<SHORT>(row)};
  ASSERT_TRUE(buffer.WriteOutput(cells.data(), {width, 1}, {0, 0}, &region));
}

// Row 0 ends in blanks, row 1 is blank between written rows, row 2 holds a NUL (shown as a blank)
// between a box line and a control byte's glyph, row 3 is left blank.
ScreenBuffer SampleScreen() {
  // Eight columns by four rows, width first, as ScreenBuffer{10, 4} below reports dwSize.X 10 and
  // dwSize.Y 4.
  ScreenBuffer buffer(8, 4);
  Write(buffer, 0, 0, "ab  ");
  // The explicit length keeps the embedded NUL, where a plain C string would end.
  Write(buffer, 0, 2, std::string("\xC4\0\x01 ", 4));
  return buffer;
}

// Each row ends in "\n" without its trailing blanks; blank row 1 stays as an empty line between
// written rows, while blank row 3 at the bottom is dropped. Without UTF-8 the expected text has
// "-" and "?" where the UTF-8 form has two multibyte sequences.
TEST(ScreenText, RowsWithoutTrailingBlanksAndWithoutTheBlankRowsBelow) {
  struct Case {
    bool utf8;
    std::string text;
  };
  const Case cases[] = {
      {true, "ab\n\n\xE2\x94\x80 \xE2\x98\xBA\n"},
      {false, "ab\n\n- ?\n"},
  };
  const ScreenBuffer buffer = SampleScreen();
  for (const Case& test : cases) {
    EXPECT_EQ(ScreenText(buffer, test.utf8), test.text) << "utf8 " << test.utf8;
  }
}

// The end column is exclusive: row 0 up to column 1 is just "a", and row 2 up to column 2 covers
// the box cell and the NUL, which trims away as a blank. A screen of blanks only gives no lines at
// all.
TEST(ScreenText, ARowStopsAtItsEndColumnAndABlankScreenIsEmpty) {
  const ScreenBuffer buffer = SampleScreen();
  EXPECT_EQ(RowText(buffer, 0, 1, true), "a");
  EXPECT_EQ(RowText(buffer, 2, 2, false), "-");  // the NUL before the end is a trailing blank
  EXPECT_EQ(ScreenText(ScreenBuffer(4, 3), true), "");
}

// ---- The screen role ----------------------------------------------------------------------------

struct ScreenFixture : ::testing::Test {
  ScreenBuffer buffer{10, 4};
  int changes = 0;
  // Declared after buffer and changes, which its constructor and its changed hook use, so both
  // exist before it. The window and largestWindow hooks give fixed answers for the info test to
  // read back.
  EmulatedScreen screen{buffer, {.window = [] { return SMALL_RECT{2, 1, 5, 3}; },
                                 .largestWindow = [] { return COORD{40, 12}; },
                                 .changed = [this] { ++changes; }}};
};

// Buffer size comes from the buffer, window and maximum size from the hooks; the standard error
// handle is taken like standard output.
TEST_F(ScreenFixture, TheHostSaysWhatWindowItShows) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(screen.GetConsoleScreenBufferInfo(kStandardError, &info));
  EXPECT_EQ(info.dwSize.X, 10);
  EXPECT_EQ(info.dwSize.Y, 4);
  EXPECT_EQ(info.srWindow.Left, 2);
  EXPECT_EQ(info.srWindow.Bottom, 3);
  EXPECT_EQ(info.dwMaximumWindowSize.X, 40);
  EXPECT_EQ(info.dwMaximumWindowSize.Y, 12);
}

// Without hooks the window spans the whole buffer, 10 by 4 giving Right 9 and Bottom 3, and the
// maximum size is the buffer's own.
TEST(EmulatedScreen, WithoutHooksTheWindowIsTheWholeBuffer) {
  ScreenBuffer buffer{10, 4};
  EmulatedScreen screen{buffer};
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(screen.GetConsoleScreenBufferInfo(kStandardOutput, &info));
  EXPECT_EQ(info.srWindow.Right, 9);
  EXPECT_EQ(info.srWindow.Bottom, 3);
  EXPECT_EQ(info.dwMaximumWindowSize.X, 10);
  EXPECT_TRUE(screen.SetConsoleCursorPosition(kStandardOutput, {3, 2}));
}

// Every call that can change the cells or the cursor tells the host; a refused one changes nothing.
TEST_F(ScreenFixture, ChangesAreReportedAndCallsOnOtherHandlesRefused) {
  CHAR_INFO cell{};
  cell.Char.AsciiChar = 'x';
  cell.Attributes = 0x1F;
  SMALL_RECT region{0, 0, 0, 0};
  DWORD written = 0;
  const CONSOLE_CURSOR_INFO shape{50, TRUE};
  const SMALL_RECT scroll{0, 1, 9, 3};

  // Screen calls on input handles are refused, as is a cursor at column 10 of a buffer 10 wide;
  // none of them counts as a change or moves the cursor.
  EXPECT_FALSE(screen.SetConsoleCursorPosition(kStandardInput, {1, 1}));
  EXPECT_FALSE(screen.WriteConsoleOutputA(kConsoleInput, &cell, {1, 1}, {0, 0}, &region));
  EXPECT_FALSE(screen.SetConsoleCursorPosition(kStandardOutput, {10, 0}));  // outside the buffer
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(buffer.CursorPosition().X, 0);

  // Each of the next six successful calls reports one change, which gives the count of 6 checked
  // below.
  EXPECT_TRUE(screen.WriteConsoleOutputA(kStandardOutput, &cell, {1, 1}, {0, 0}, &region));
  EXPECT_TRUE(screen.FillConsoleOutputCharacterA(kStandardOutput, 'y', 3, {1, 0}, &written));
  EXPECT_EQ(written, 3u);
  // Column 9 is the last, so the second attribute goes to column 0 of row 1.
  EXPECT_TRUE(screen.FillConsoleOutputAttribute(kStandardError, 0x2E, 2, {9, 0}, &written));
  EXPECT_EQ(written, 2u);  // on along the next row
  // The clip rectangle is passed as null.
  EXPECT_TRUE(screen.ScrollConsoleScreenBufferA(kStandardOutput, &scroll, nullptr, {0, 0}, &cell));
  EXPECT_TRUE(screen.SetConsoleCursorPosition(kStandardOutput, {4, 2}));
  EXPECT_TRUE(screen.SetConsoleCursorInfo(kStandardOutput, &shape));
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(buffer.CursorPosition().X, 4);
  EXPECT_EQ(buffer.CursorInfo().dwSize, 50u);

  EXPECT_TRUE(screen.SetConsoleTextAttribute(kStandardOutput, 0x1E));
  EXPECT_EQ(buffer.DefaultAttribute(), 0x1E);
}

// written starts at 7 so the test sees the call set it to 0; row 4 is one past the last of four
// rows, yet the call still returns success and leaves the cells blank.
TEST_F(ScreenFixture, AFillStartingOutsideTheBufferWritesNothing) {
  DWORD written = 7;
  EXPECT_TRUE(screen.FillConsoleOutputCharacterA(kStandardOutput, 'y', 3, {0, 4}, &written));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(buffer.At(0, 3).character, ' ');
}

// ---- The input role -----------------------------------------------------------------------------

INPUT_RECORD Focus() {
  // Only the event type is set; the input tests just count records in the queue.
  INPUT_RECORD record{};
  record.EventType = FOCUS_EVENT;
  return record;
}

// CONIN$ reads whatever the hook says, standard input only when the hook calls it the console, and
// an output handle never. The queue ends empty exactly when the read took its one record.
TEST(EmulatedInput, StandardInputIsReadOnlyWhenTheHostSaysItIsTheConsole) {
  struct Case {
    bool standardInputIsConsole;
    HANDLE handle;
    bool reads;
  };
  const Case cases[] = {
      {true, kStandardInput, true},   {false, kStandardInput, false},
      {false, kConsoleInput, true},   {true, kStandardOutput, false},
  };
  for (const Case& test : cases) {
    InputQueue queue;
    queue.Push(Focus());
    EmulatedInput input{queue, {.standardInputIsConsole = [&] {
                                  return test.standardInputIsConsole;
                                }}};
    INPUT_RECORD record{};
    DWORD read = 9;
    // The element's address minus the array start gives the case index for the message.
    EXPECT_EQ(input.ReadConsoleInputA(test.handle, &record, 1, &read) != FALSE, test.reads)
        << "case " << (&test - cases);
    EXPECT_EQ(queue.Empty(), test.reads) << "case " << (&test - cases);
  }
}

// The host fills the queue as it is looked at, so a record that arrives is seen by the first look.
TEST(EmulatedInput, TheQueueIsFilledBeforeEachLookAndThePauseAndBellAreTheHosts) {
  // fill adds one record per call, so Peek sees 1 and leaves it queued; Read's own fill adds a
  // second, so Read takes 2 and fill has run twice. Sleep and MessageBeep only forward to pause
  // and bell.
  InputQueue queue;
  int fills = 0;
  std::vector<DWORD> pauses;
  int bells = 0;
  EmulatedInput input{queue, {.fill = [&] {
                                ++fills;
                                queue.Push(Focus());
                              },
                              .pause = [&](DWORD ms) { pauses.push_back(ms); },
                              .bell = [&] { ++bells; }}};
  INPUT_RECORD records[4];
  DWORD read = 0;
  ASSERT_TRUE(input.PeekConsoleInputA(kConsoleInput, records, 4, &read));
  EXPECT_EQ(read, 1u);
  ASSERT_TRUE(input.ReadConsoleInputA(kConsoleInput, records, 4, &read));
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(fills, 2);
  input.Sleep(10);
  EXPECT_TRUE(input.MessageBeep(0));
  EXPECT_EQ(pauses, std::vector<DWORD>{10});
  EXPECT_EQ(bells, 1);
}

// ---- The process services -----------------------------------------------------------------------

struct EndOfProcess {
  UINT code;
};

struct ProcessFixture : ::testing::Test {
  // kStandardOutput is left out, so in this fixture standard output is not a console while
  // standard error is.
  std::vector<HANDLE> consoles{kStandardInput, kConsoleInput, kStandardError};
  std::vector<DWORD> inputModesSet;
  EmulatedProcess process{
      "prog \"a b\"",
      {.isConsole =
           [this](HANDLE handle) {
             return std::find(consoles.begin(), consoles.end(), handle) != consoles.end();
           },
       .inputModeSet = [this](DWORD mode) { inputModesSet.push_back(mode); },
       .environment = [] { return std::string("A=1\0B=2\0", 8); },
       .end = [](UINT code) { throw EndOfProcess{code}; }}};
};

// Standard input and CONIN$ share the input mode, standard output and error the output mode; a
// handle that is not a console has none.
TEST_F(ProcessFixture, ConsoleModesAreSharedPerConsoleObject) {
  // A mode set through CONIN$ reads back through standard input and reaches inputModeSet once; a
  // mode set on standard error changes only the output mode and is not reported. On standard
  // output, no console here, both calls fail, mode stays 5 and the output mode stays 0x1; a null
  // pointer fails too.
  DWORD mode = 0;
  ASSERT_TRUE(process.GetConsoleMode(kConsoleInput, &mode));
  EXPECT_EQ(mode, EmulatedProcess::kFreshInputMode);
  ASSERT_TRUE(process.SetConsoleMode(kConsoleInput, 0x1F6));
  ASSERT_TRUE(process.GetConsoleMode(kStandardInput, &mode));
  EXPECT_EQ(mode, 0x1F6u);
  EXPECT_EQ(inputModesSet, std::vector<DWORD>{0x1F6});

  ASSERT_TRUE(process.SetConsoleMode(kStandardError, 0x1));
  ASSERT_TRUE(process.GetConsoleMode(kStandardError, &mode));
  EXPECT_EQ(mode, 0x1u);
  EXPECT_EQ(process.InputMode(), 0x1F6u);
  EXPECT_EQ(inputModesSet.size(), 1u);  // the output mode is not the input's

  mode = 5;
  EXPECT_FALSE(process.GetConsoleMode(kStandardOutput, &mode));
  EXPECT_FALSE(process.SetConsoleMode(kStandardOutput, 0x7));
  EXPECT_EQ(mode, 5u);
  EXPECT_EQ(process.OutputMode(), 0x1u);
  EXPECT_FALSE(process.GetConsoleMode(kConsoleInput, nullptr));
}

TEST_F(ProcessFixture, HandlesCommandLineAndEnvironmentBlock) {
  EXPECT_EQ(process.GetStdHandle(STD_INPUT_HANDLE), kStandardInput);
  EXPECT_EQ(process.GetStdHandle(STD_OUTPUT_HANDLE), kStandardOutput);
  EXPECT_EQ(process.GetStdHandle(STD_ERROR_HANDLE), kStandardError);
  // Only "CONIN$" opens a console handle here; "CONOUT$" gives INVALID_HANDLE_VALUE.
  EXPECT_EQ(process.CreateFileA("CONIN$", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            kConsoleInput);
  EXPECT_EQ(process.CreateFileA("CONOUT$", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_STREQ(process.GetCommandLineA(), "prog \"a b\"");

  // The block is the hook's 8 bytes plus one more NUL, the empty string that ends it, and goes
  // back through FreeEnvironmentStringsA.
  char* block = process.GetEnvironmentStringsA();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(block, 9), std::string("A=1\0B=2\0\0", 9));  // ended by an empty string
  EXPECT_TRUE(process.FreeEnvironmentStringsA(block));
}

TEST_F(ProcessFixture, ThreadSlotsMemoryAndTheEndThatIsTheHosts) {
  // A freed slot no longer takes a value, as the failed TlsSetValue after TlsFree shows.
  const DWORD slot = process.TlsAlloc();
  int value = 0;
  ASSERT_TRUE(process.TlsSetValue(slot, &value));
  EXPECT_EQ(process.TlsGetValue(slot), &value);
  EXPECT_TRUE(process.TlsFree(slot));
  EXPECT_FALSE(process.TlsSetValue(slot, &value));

  // GPTR memory comes back zeroed, all 16 bytes; GlobalFree returns null when it succeeds.
  auto* zeroed = static_cast<unsigned char*>(process.GlobalAlloc(GPTR, 16));
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(std::count(zeroed, zeroed + 16, 0), 16);
  EXPECT_EQ(process.GlobalFree(zeroed), nullptr);

  // ExitProcess must not return: the end hook throws, and the code it received is checked in the
  // handler.
  try {
    process.ExitProcess(3);
    ADD_FAILURE() << "ExitProcess returned";
  } catch (const EndOfProcess& end) {
    EXPECT_EQ(end.code, 3u);
  }
}

// With no hooks no handle is a console, and the environment block holds only its ending NUL, which
// must still be freed.
TEST(EmulatedProcess, WithoutHooksNoHandleIsAConsoleAndTheEnvironmentIsEmpty) {
  EmulatedProcess process{"prog", {}};
  DWORD mode = 0;
  EXPECT_FALSE(process.GetConsoleMode(kStandardInput, &mode));
  char* block = process.GetEnvironmentStringsA();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], '\0');
  process.FreeEnvironmentStringsA(block);
}

// The title comes back as an OLE string the caller frees: the one it replaced.
std::string TitleReplaced(WindowLibrary& library, std::string_view title) {
  const BSTR text = library.SysAllocStringByteLen(title.data(), static_cast<UINT>(title.size()));
  const BSTR previous = library.ConsoleTitle(text);
  std::string replaced(OleStringBytes(previous));
  library.SysFreeString(previous);
  library.SysFreeString(text);
  return replaced;
}

// Without hooks the library keeps the title itself: the first call sees an empty title, the second
// the one set before it. Console80x gives 0 and the message box returns 1.
TEST(EmulatedWindowLibrary, WithoutHooksTheTitleIsKeptAndNothingElseActs) {
  EmulatedWindowLibrary library;
  EXPECT_EQ(TitleReplaced(library, "Mirvane"), "");
  EXPECT_EQ(TitleReplaced(library, "Other"), "Mirvane");
  EXPECT_EQ(library.Console80x(32), 0);
  const BSTR text = library.SysAllocStringByteLen("Bad", 3);
  EXPECT_EQ(library.ConsoleMessageBox(text, 0, text, 0, 0), 1);  // returns: nobody to dismiss it
  library.SysFreeString(text);
}

TEST(EmulatedWindowLibrary, TheHostShowsTitleIconSizeAndBox) {
  std::vector<std::string> calls;
  // Every hook appends to calls, so the final check covers which hooks ran, with what arguments
  // and in what order.
  EmulatedWindowLibrary library{{
      .replaceTitle =
          [&calls](std::string_view title) {
            calls.push_back("title " + std::string(title));
            return std::string("Shell");
          },
      .showIcon = [&calls](std::int32_t icon) { calls.push_back("icon " + std::to_string(icon)); },
      .resize =
          [&calls](std::int32_t rows) {
            calls.push_back("rows " + std::to_string(rows));
            return 1;
          },
      .showMessageBox =
          [&calls](std::string_view text, std::string_view caption) {
            calls.push_back("box " + std::string(text) + "|" + std::string(caption));
          },
  }};
  EXPECT_EQ(TitleReplaced(library, "Mirvane"), "Shell");
  library.ConsoleIcon(32512);
  EXPECT_EQ(library.Console80x(32), 1);
  // Sizes no console can have never reach the host.
  EXPECT_EQ(library.Console80x(0), 0);
  // 0x8000 is refused too; neither refused size appears in calls.
  EXPECT_EQ(library.Console80x(0x8000), 0);
  // The byte lengths match the texts, so the caption's leading blanks reach the hook unchanged.
  const BSTR text = library.SysAllocStringByteLen("You must", 8);
  const BSTR caption = library.SysAllocStringByteLen("  ERROR", 7);
  EXPECT_EQ(library.ConsoleMessageBox(text, 0, caption, 0, 0), 1);
  library.SysFreeString(caption);
  library.SysFreeString(text);
  EXPECT_EQ(calls, (std::vector<std::string>{"title Mirvane", "icon 32512", "rows 32",
                                             "box You must|  ERROR"}));
}

}  // namespace
}  // namespace mirvane::platform::emulated
