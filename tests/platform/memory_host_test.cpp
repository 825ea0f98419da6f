/*
 * Exercises MemoryHost, which serves console screen, input, process and window library calls from
 * memory. Screen calls land in an in-memory buffer, typed keys wait in an input queue, and every
 * call is logged as a formatted string read back through Calls, CallsNamed and Count. A run ends
 * by throwing ProcessExit, either from ExitProcess or when a Sleep or a run of peeks finds no
 * input. Handles can be marked as not a console so calls on them fail, and counters track strings,
 * blocks and TLS slots still live.
 */
#include "platform/memory_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/key_records.h"

namespace mirvane::platform {
namespace {

using Calls = std::vector<std::string>;

TEST(MemoryHost, ScreenCallsLandInTheBufferAndAreLogged) {
  MemoryHost host{6, 2};
  CHAR_INFO cells[2];
  cells[0].Char.AsciiChar = 'h';
  cells[0].Attributes = 0x70;
  cells[1].Char.AsciiChar = 'i';
  cells[1].Attributes = 0x70;
  // Left 2, Top 1, Right 3, Bottom 1: the two source cells go to columns 2 and 3 of row 1.
  SMALL_RECT region{2, 1, 3, 1};
  EXPECT_TRUE(host.WriteConsoleOutputA(MemoryHost::kStandardOutput, cells, {2, 1}, {0, 0}, &region));
  EXPECT_TRUE(host.SetConsoleCursorPosition(MemoryHost::kStandardOutput, {4, 1}));
  DWORD written = 0;
  // Filling through stderr changes the same screen that stdout writes to, as the first row's
  // attributes below show.
  EXPECT_TRUE(host.FillConsoleOutputAttribute(MemoryHost::kStandardError, 0x1F, 3, {0, 0}, &written));
  EXPECT_EQ(written, 3u);

  // Row, RowAttributes, CursorRow and CursorColumn count from 1: Row(2) is buffer row 1, and the
  // cursor set to column 4, row 1 reads back as row 2, column 5.
  EXPECT_EQ(host.Row(2), "  hi  ");
  EXPECT_EQ(host.RowTrimmed(2), "  hi");
  EXPECT_EQ(host.RowAttributes(2)[2], 0x70);
  EXPECT_EQ(host.RowAttributes(1), (std::vector<WORD>{0x1F, 0x1F, 0x1F, 0x07, 0x07, 0x07}));
  EXPECT_EQ(host.CursorRow(), 2);
  EXPECT_EQ(host.CursorColumn(), 5);
  // Each entry names the handle, then the arguments: buffer size, source coordinate and region for
  // a write, and the attribute in hex for a fill.
  EXPECT_EQ(host.Calls(), (Calls{"WriteConsoleOutputA(stdout,2x1,0,0,2,1,3,1)",
                                 "SetConsoleCursorPosition(stdout,4,1)",
                                 "FillConsoleOutputAttribute(stderr,0x1F,3,0,0)"}));
  EXPECT_EQ(host.Count("SetConsoleCursorPosition"), 1);
  EXPECT_EQ(host.Count("SetConsole"), 0);  // names match whole
}

TEST(MemoryHost, ScreenCallsFailOnHandlesThatAreNoScreen) {
  MemoryHost host{4, 2};
  host.SetConsole(MemoryHost::kStandardOutput, false);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  // A handle marked as not a console refuses screen calls, and CONIN$ refuses them because it is
  // an input handle.
  EXPECT_FALSE(host.GetConsoleScreenBufferInfo(MemoryHost::kStandardOutput, &info));
  EXPECT_FALSE(host.SetConsoleTextAttribute(MemoryHost::kStandardOutput, 0x70));
  EXPECT_FALSE(host.GetConsoleScreenBufferInfo(MemoryHost::kConsoleInput, &info));
  EXPECT_TRUE(host.GetConsoleScreenBufferInfo(MemoryHost::kStandardError, &info));
  EXPECT_EQ(info.dwSize.X, 4);
  EXPECT_EQ(host.Screen().DefaultAttribute(), 0x07);

  DWORD mode = 99;
  // A failed GetConsoleMode leaves the output variable as it was.
  EXPECT_FALSE(host.GetConsoleMode(MemoryHost::kStandardOutput, &mode));
  EXPECT_EQ(mode, 99u);
  EXPECT_TRUE(host.GetConsoleMode(MemoryHost::kStandardError, &mode));
  EXPECT_EQ(mode, 0x3u);
}

TEST(MemoryHost, ModesAreSharedByTheHandlesOfOneConsoleObject) {
  MemoryHost host{4, 2};
  EXPECT_TRUE(host.SetConsoleMode(MemoryHost::kStandardInput, 0));
  EXPECT_TRUE(host.SetConsoleMode(MemoryHost::kStandardError, 0x3));
  DWORD mode = 1;
  // stdin and CONIN$ share one mode, so the 0 set through stdin reads back through CONIN$.
  EXPECT_TRUE(host.GetConsoleMode(MemoryHost::kConsoleInput, &mode));
  EXPECT_EQ(mode, 0u);
  host.SetConsole(MemoryHost::kStandardInput, false);
  // The refused call is still logged, but it leaves the input mode at 0.
  EXPECT_FALSE(host.SetConsoleMode(MemoryHost::kStandardInput, 0x1F7));
  EXPECT_EQ(host.InputMode(), 0u);
  EXPECT_EQ(host.CallsNamed("SetConsoleMode"),
            (Calls{"SetConsoleMode(stdin,0x0)", "SetConsoleMode(stderr,0x3)",
                   "SetConsoleMode(stdin,0x1F7)"}));
}

TEST(MemoryHost, HandsOutTheStandardHandlesAndConinByName) {
  MemoryHost host{4, 2};
  EXPECT_EQ(host.GetStdHandle(STD_INPUT_HANDLE), MemoryHost::kStandardInput);
  EXPECT_EQ(host.GetStdHandle(STD_OUTPUT_HANDLE), MemoryHost::kStandardOutput);
  EXPECT_EQ(host.GetStdHandle(STD_ERROR_HANDLE), MemoryHost::kStandardError);
  EXPECT_EQ(host.CreateFileA("CONIN$", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                             nullptr),
            MemoryHost::kConsoleInput);
  // Only the name CONIN$ opens; any other file name gives INVALID_HANDLE_VALUE.
  EXPECT_EQ(host.CreateFileA("C:\\x.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  host.SetStandardHandle(STD_OUTPUT_HANDLE, nullptr);
  EXPECT_EQ(host.GetStdHandle(STD_OUTPUT_HANDLE), nullptr);
  EXPECT_EQ(host.GetModuleHandleA(nullptr), MemoryHost::kInstance);
  // Index 3 because the three GetStdHandle calls are logged first; access, share mode and flags
  // show in hex, the disposition in decimal.
  EXPECT_EQ(host.Calls()[3], "CreateFileA(\"CONIN$\",0x80000000,0x1,3,0x0)");
}

TEST(MemoryHost, TypeQueuesAPressAndAReleasePerCharacter) {
  MemoryHost host{4, 2};
  host.Type("a!\r\x03\xE9");
  struct Expected {
    bool down;
    std::uint8_t character;
    WORD scanCode;
    DWORD state;
  };
  // Each character gives a key-down then a key-up record with the same character, scan code and
  // modifier state; the byte above 0x7F gets scan code 0 and no modifiers.
  const std::vector<Expected> expected = {
      {true, 'a', 0x1E, 0},          {false, 'a', 0x1E, 0},
      {true, '!', 0x02, SHIFT_PRESSED}, {false, '!', 0x02, SHIFT_PRESSED},
      {true, 13, 0x1C, 0},           {false, 13, 0x1C, 0},
      {true, 3, 0x2E, LEFT_CTRL_PRESSED}, {false, 3, 0x2E, LEFT_CTRL_PRESSED},
      {true, 0xE9, 0, 0},            {false, 0xE9, 0, 0},
  };
  ASSERT_EQ(host.Input().Size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    INPUT_RECORD record;
    host.Input().Read(&record, 1);
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    EXPECT_EQ(record.EventType, KEY_EVENT) << "record " << i;
    EXPECT_EQ(key.bKeyDown != 0, expected[i].down) << "record " << i;
    EXPECT_EQ(static_cast<std::uint8_t>(key.uChar.AsciiChar), expected[i].character) << "record " << i;
    EXPECT_EQ(key.wVirtualScanCode, expected[i].scanCode) << "record " << i;
    EXPECT_EQ(key.dwControlKeyState, expected[i].state) << "record " << i;
    EXPECT_EQ(key.wRepeatCount, 1) << "record " << i;
  }
}

TEST(MemoryHost, PeekAndReadWorkOnTheInputHandlesOnly) {
  MemoryHost host{4, 2};
  host.Type("x");
  INPUT_RECORD record;
  DWORD count = 7;
  // A peek on an output handle fails and sets the count to 0 rather than leaving the 7.
  EXPECT_FALSE(host.PeekConsoleInputA(MemoryHost::kStandardOutput, &record, 1, &count));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(host.PeekConsoleInputA(MemoryHost::kConsoleInput, &record, 1, &count));
  EXPECT_EQ(count, 1u);
  // stdin reads the same queue that CONIN$ peeks, and the peek left both records there.
  EXPECT_TRUE(host.ReadConsoleInputA(MemoryHost::kStandardInput, &record, 1, &count));
  EXPECT_EQ(host.Input().Size(), 1u);  // the release is left
}

TEST(MemoryHost, SleepWithNothingQueuedEndsTheRun) {
  MemoryHost host{4, 2};
  try {
    // With nothing queued and no starve actions registered, this Sleep throws ProcessExit instead
    // of returning.
    host.Sleep(1);
    FAIL() << "the run went on";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code, MemoryHost::kStarvedExitCode);
  }
  EXPECT_TRUE(host.Starved());
  EXPECT_EQ(host.ExitCode(), MemoryHost::kStarvedExitCode);
  // The starved exit goes through ExitProcess, so it is logged right after the Sleep.
  EXPECT_EQ(host.Calls(), (Calls{"Sleep(1)", "ExitProcess(57005)"}));
}

TEST(MemoryHost, SleepWithKeysQueuedOnlyCounts) {
  MemoryHost host{4, 2};
  host.Type("x");
  host.Sleep(1);
  host.Sleep(1);
  EXPECT_EQ(host.SleepCount(), 2);
  EXPECT_FALSE(host.Starved());
}

TEST(MemoryHost, PeeksThatFindNothingWithoutSleepingEndTheRun) {
  MemoryHost host{4, 2};
  INPUT_RECORD record;
  DWORD count = 0;
  int peeks = 0;
  EXPECT_THROW(
      for (;;) {
        // The counter rises before each call, so it ends equal to the number of peeks, including
        // the one that threw.
        ++peeks;
        host.PeekConsoleInputA(MemoryHost::kConsoleInput, &record, 1, &count);
      },
      ProcessExit);
  EXPECT_EQ(peeks, MemoryHost::kMaxEmptyPeeks);
  EXPECT_TRUE(host.Starved());
}

TEST(MemoryHost, ReadingAnInputHandleThatIsNoConsoleStarvesEvenWithKeysQueued) {
  MemoryHost host{4, 2};
  host.SetConsole(MemoryHost::kConsoleInput, false);
  host.Type("x");
  INPUT_RECORD record;
  DWORD count = 0;
  // Keys are queued, yet with CONIN$ marked as not a console the Sleep after this peek ends the
  // run.
  host.PeekConsoleInputA(MemoryHost::kConsoleInput, &record, 1, &count);
  EXPECT_THROW(host.Sleep(1), ProcessExit);
  EXPECT_TRUE(host.Starved());
}

TEST(MemoryHost, StarveActionsRunOnceEachInOrderBeforeTheRunEnds) {
  MemoryHost host{4, 2};
  std::vector<int> ran;
  // Each starving Sleep runs the next registered action instead of ending the run; only when none
  // is left does it throw.
  host.OnStarve([&](MemoryHost& h) {
    ran.push_back(1);
    h.Type("k");
  });
  host.OnStarve([&](MemoryHost&) { ran.push_back(2); });
  host.Sleep(1);  // first action: a key arrives
  EXPECT_EQ(host.Input().Size(), 2u);
  EXPECT_FALSE(host.Starved());
  INPUT_RECORD records[2];
  host.Input().Read(records, 2);
  host.Sleep(1);  // second action: nothing arrives
  // Both actions are used up, so this third starving Sleep ends the run.
  EXPECT_THROW(host.Sleep(1), ProcessExit);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(MemoryHost, ExitProcessThrowsAndRecordsTheCode) {
  MemoryHost host{4, 2};
  EXPECT_THROW(host.ExitProcess(255), ProcessExit);
  EXPECT_EQ(host.ExitCode(), 255u);
  // An explicit exit is not counted as starvation.
  EXPECT_FALSE(host.Starved());
}

TEST(MemoryHost, OleStringsAreLengthPrefixedNulTerminatedAndCounted) {
  MemoryHost host{4, 2};
  const char bytes[] = {'a', '\0', 'b'};
  BSTR text = host.SysAllocStringByteLen(bytes, 3);
  std::uint32_t length = 0;
  // The four bytes just before the returned pointer hold the byte length, here 3, which counts the
  // embedded NUL.
  std::memcpy(&length, text - 4, 4);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(std::string(text, 3), std::string(bytes, 3));
  EXPECT_EQ(text[3], '\0');
  // OleText reads by that length, so the embedded NUL does not cut the text short.
  EXPECT_EQ(MemoryHost::OleText(text), std::string(bytes, 3));
  EXPECT_EQ(host.LiveOleStrings(), 1);
  host.SysFreeString(text);
  EXPECT_EQ(host.LiveOleStrings(), 0);
  host.SysFreeString(text);  // twice
  EXPECT_EQ(host.BadFrees(), 1);
  using namespace std::string_literals;
  // The std::string literals keep the embedded NUL, where a plain literal would end at it.
  EXPECT_EQ(host.Calls(), (Calls{"SysAllocStringByteLen(\"a\0b\")"s, "SysFreeString(\"a\0b\")"s,
                                 "SysFreeString(unknown)"}));
}

TEST(MemoryHost, ConsoleTitleHandsBackTheOldTitleAsAFreshString) {
  MemoryHost host{4, 2};
  host.SetTitle("cmd");
  BSTR title = host.SysAllocStringByteLen("Mirvane", 7);
  // ConsoleTitle stores the new title and returns the old one in a freshly allocated string, which
  // stays live until the caller frees it; only the new title is logged.
  BSTR old = host.ConsoleTitle(title);
  EXPECT_EQ(MemoryHost::OleText(old), "cmd");
  EXPECT_EQ(host.Title(), "Mirvane");
  EXPECT_EQ(host.LiveOleStrings(), 2);
  host.SysFreeString(old);
  host.SysFreeString(title);
  EXPECT_EQ(host.LiveOleStrings(), 0);
  EXPECT_EQ(host.BadFrees(), 0);
  EXPECT_EQ(host.CallsNamed("ConsoleTitle"), (Calls{"ConsoleTitle(\"Mirvane\")"}));
}

TEST(MemoryHost, Console80xResizesKeepingContentAndCursor) {
  MemoryHost host{40, 10};
  DWORD written = 0;
  host.FillConsoleOutputCharacterA(MemoryHost::kStandardOutput, 'x', 3, {0, 0}, &written);
  host.SetConsoleCursorPosition(MemoryHost::kStandardOutput, {5, 2});
  // Console80x sets 80 columns and the given row count while keeping what was on screen and the
  // cursor; the positions below count from 1.
  host.Console80x(32);
  EXPECT_EQ(host.Screen().Columns(), 80);
  EXPECT_EQ(host.Screen().Rows(), 32);
  EXPECT_EQ(host.RowTrimmed(1), "xxx");
  EXPECT_EQ(host.CursorRow(), 3);
  EXPECT_EQ(host.CursorColumn(), 6);
}

TEST(MemoryHost, MessageBoxRecordsItsTextsAndRunsTheActionWhileUp) {
  MemoryHost host{4, 2};
  BSTR text = host.SysAllocStringByteLen("Bad", 3);
  BSTR caption = host.SysAllocStringByteLen("  ERROR", 7);
  int beepsWhileUp = -1;
  // The action runs inside ConsoleMessageBox with the box's texts, so it sees the state at that
  // moment, such as the beep made before.
  host.OnMessageBox([&](MemoryHost& h, const MemoryHost::MessageBoxShown& box) {
    EXPECT_EQ(box.text, "Bad");
    beepsWhileUp = h.BeepCount();
  });
  host.MessageBeep(MB_OK);
  host.ConsoleMessageBox(text, 0, caption, 0, 0);
  EXPECT_EQ(beepsWhileUp, 1);
  ASSERT_EQ(host.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.MessageBoxes()[0].caption, "  ERROR");
  const Calls calls = host.Calls();
  // Entries 0 and 1 are the two SysAllocStringByteLen calls.
  EXPECT_EQ(calls[2], "MessageBeep(0)");
  EXPECT_EQ(calls[3], "ConsoleMessageBox(\"Bad\",0,\"  ERROR\",0,0)");
  host.SysFreeString(text);
  host.SysFreeString(caption);
}

TEST(MemoryHost, WindowLibraryEntriesAreLoggedWithTheirArguments) {
  MemoryHost host{80, 25};
  std::int32_t zero = 0;
  host.InitConsoleTools(MemoryHost::kInstance, 0, 0, 0, &zero, 0);
  host.ConsoleToolBar(0, 5);
  host.ConsoleIcon(32512);
  host.DeleteWindowMenuItem(-2);
  host.ConsoleMove(32767, 32767);
  // The instance handle logs by name, and the pointer argument logs as the value it points to,
  // marked with *.
  EXPECT_EQ(host.Calls(),
            (Calls{"InitConsoleTools(instance,0,0,0,*0,0)", "ConsoleToolBar(0,5)",
                   "ConsoleIcon(32512)", "DeleteWindowMenuItem(-2)", "ConsoleMove(32767,32767)"}));
}

TEST(MemoryHost, ProcessServicesAreConfigurableAndTracked) {
  MemoryHost host{4, 2};
  host.SetCommandLine("\"C:\\m.exe\"  x");
  // The command line comes back exactly as set, double space included.
  EXPECT_STREQ(host.GetCommandLineA(), "\"C:\\m.exe\"  x");

  host.SetEnvironment(std::string("A=1\0B=2\0", 8));
  char* block = host.GetEnvironmentStringsA();
  // The block handed out has two NUL bytes appended after the 8 bytes given.
  EXPECT_EQ(std::string(block, 10), std::string("A=1\0B=2\0\0\0", 10));
  EXPECT_EQ(host.LiveEnvironmentBlocks(), 1);
  EXPECT_TRUE(host.FreeEnvironmentStringsA(block));
  EXPECT_EQ(host.LiveEnvironmentBlocks(), 0);

  const DWORD slot = host.TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  void* memory = host.GlobalAlloc(GPTR, 16);
  ASSERT_NE(memory, nullptr);
  // GPTR gives zeroed memory, checked here at its last byte.
  EXPECT_EQ(static_cast<unsigned char*>(memory)[15], 0);
  EXPECT_TRUE(host.TlsSetValue(slot, memory));
  EXPECT_EQ(host.TlsGetValue(slot), memory);
  EXPECT_EQ(host.GlobalFree(memory), nullptr);
  EXPECT_TRUE(host.TlsFree(slot));
  EXPECT_EQ(host.LiveGlobalBlocks(), 0);
  EXPECT_EQ(host.LiveTlsSlots(), 0);

  void* unzeroed = host.GlobalAlloc(0, 4);
  // Without GPTR the memory is not zeroed, at least at its first byte.
  EXPECT_NE(static_cast<unsigned char*>(unzeroed)[0], 0);
  host.GlobalFree(unzeroed);

  // These switches make later allocations fail: TlsAlloc returns TLS_OUT_OF_INDEXES and
  // GlobalAlloc returns nullptr.
  host.FailTlsAlloc(true);
  host.FailGlobalAlloc(true);
  EXPECT_EQ(host.TlsAlloc(), TLS_OUT_OF_INDEXES);
  EXPECT_EQ(host.GlobalAlloc(GPTR, 16), nullptr);
  EXPECT_EQ(host.BadFrees(), 0);
}

TEST(MemoryHost, CursorInfoReportsCanFailOrLie) {
  MemoryHost host{4, 2};
  host.FailGetCursorInfo(MemoryHost::kStandardOutput);
  // ReportCursorInfo makes the call succeed with the given values, even a size of 0, which
  // ScreenBuffer::SetCursorInfo refuses.
  host.ReportCursorInfo(MemoryHost::kStandardError, {0, TRUE});
  CONSOLE_CURSOR_INFO info{};
  EXPECT_FALSE(host.GetConsoleCursorInfo(MemoryHost::kStandardOutput, &info));
  EXPECT_TRUE(host.GetConsoleCursorInfo(MemoryHost::kStandardError, &info));
  EXPECT_EQ(info.dwSize, 0u);
}

TEST(ScopedHost, InstallsForItsScope) {
  MemoryHost host{4, 2};
  {
    ScopedHost installed{host};
    // The MemoryHost itself is installed as the ConsoleScreen, so the address matches the cast.
    EXPECT_EQ(&ScreenHost(), static_cast<ConsoleScreen*>(&host));
  }
}

}  // namespace
}  // namespace mirvane::platform
