/*
 * Checks the in-memory host one role at a time. Each test builds a small host, calls one role
 * directly, and compares the resulting buffer, queue, counters and exact call log entries.
 * Together the tests pin down the log format, which handles count as consoles, how waits starve,
 * and OLE string and block tracking. The last test checks that ScopedHosts installs the roles.
 */
#include "tests/support/memory_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/emulated/ole_strings.h"
#include "tests/support/records.h"

namespace mirvane::test_support {
namespace {

using Calls = std::vector<std::string>;

TEST(MemoryHost, ScreenCallsLandInTheBufferAndAreLogged) {
  MemoryHost host{6, 2};
  CHAR_INFO cells[2];
  cells[0].Char.AsciiChar = 'h';
  cells[0].Attributes = 0x70;
  cells[1].Char.AsciiChar = 'i';
  cells[1].Attributes = 0x70;
  // Left 2, top 1, right 3, bottom 1, all 0-based: two cells in the second buffer row, exactly the
  // 2x1 source.
  SMALL_RECT region{2, 1, 3, 1};
  const HANDLE out = MemoryHandles::kStandardOutput;
  EXPECT_TRUE(host.screen.WriteConsoleOutputA(out, cells, {2, 1}, {0, 0}, &region));
  // Column 4, row 1 counted from 0, which the 1-based CursorRow and CursorColumn report as 2 and
  // 5.
  EXPECT_TRUE(host.screen.SetConsoleCursorPosition(out, {4, 1}));
  DWORD written = 0;
  const HANDLE err = MemoryHandles::kStandardError;
  // stderr writes to the same buffer as stdout, so three cells of the first row take 0x1F and the
  // rest keep the default 0x07.
  EXPECT_TRUE(host.screen.FillConsoleOutputAttribute(err, 0x1F, 3, {0, 0}, &written));
  EXPECT_EQ(written, 3u);

  // Row counts from 1, so Row(2) is buffer row 1, where the region wrote. Row keeps trailing
  // blanks and RowTrimmed drops them.
  EXPECT_EQ(host.screen.Row(2), "  hi  ");
  EXPECT_EQ(host.screen.RowTrimmed(2), "  hi");
  EXPECT_EQ(host.screen.RowAttributes(2)[2], 0x70);
  EXPECT_EQ(host.screen.RowAttributes(1), (std::vector<WORD>{0x1F, 0x1F, 0x1F, 0x07, 0x07, 0x07}));
  EXPECT_EQ(host.screen.CursorRow(), 2);
  EXPECT_EQ(host.screen.CursorColumn(), 5);
  // The COORD arguments are logged as column,row, and the source size as 2x1.
  EXPECT_EQ(host.log.Calls(), (Calls{"WriteConsoleOutputA(stdout,2x1,0,0,2,1,3,1)",
                                 "SetConsoleCursorPosition(stdout,4,1)",
                                 "FillConsoleOutputAttribute(stderr,0x1F,3,0,0)"}));
  EXPECT_EQ(host.log.Count("SetConsoleCursorPosition"), 1);
  // "SetConsole" is a prefix of "SetConsoleCursorPosition", yet it matches nothing, because the
  // next character must be '('.
  EXPECT_EQ(host.log.Count("SetConsole"), 0);  // names match whole
}

TEST(MemoryHost, ScreenCallsFailOnHandlesThatAreNoScreen) {
  MemoryHost host{4, 2};
  // Only stdout stops being a console; stderr still reaches the same buffer.
  host.handles.SetConsole(MemoryHandles::kStandardOutput, false);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  EXPECT_FALSE(host.screen.GetConsoleScreenBufferInfo(MemoryHandles::kStandardOutput, &info));
  EXPECT_FALSE(host.screen.SetConsoleTextAttribute(MemoryHandles::kStandardOutput, 0x70));
  // conin is a console but not a screen handle, so it fails too.
  EXPECT_FALSE(host.screen.GetConsoleScreenBufferInfo(MemoryHandles::kConsoleInput, &info));
  EXPECT_TRUE(host.screen.GetConsoleScreenBufferInfo(MemoryHandles::kStandardError, &info));
  EXPECT_EQ(info.dwSize.X, 4);
  // The refused SetConsoleTextAttribute left the default attribute at 0x07.
  EXPECT_EQ(host.screen.Buffer().DefaultAttribute(), 0x07);

  // 99 is preset so the check can see that a failed GetConsoleMode leaves the output untouched.
  DWORD mode = 99;
  EXPECT_FALSE(host.process.GetConsoleMode(MemoryHandles::kStandardOutput, &mode));
  EXPECT_EQ(mode, 99u);
  EXPECT_TRUE(host.process.GetConsoleMode(MemoryHandles::kStandardError, &mode));
  // stderr reports 0x3 before any SetConsoleMode.
  EXPECT_EQ(mode, 0x3u);
}

TEST(MemoryHost, ModesAreSharedByTheHandlesOfOneConsoleObject) {
  MemoryHost host{4, 2};
  EXPECT_TRUE(host.process.SetConsoleMode(MemoryHandles::kStandardInput, 0));
  EXPECT_TRUE(host.process.SetConsoleMode(MemoryHandles::kStandardError, 0x3));
  DWORD mode = 1;
  // conin was never set, yet it reads the 0 set through stdin: both are handles of the console
  // input.
  EXPECT_TRUE(host.process.GetConsoleMode(MemoryHandles::kConsoleInput, &mode));
  EXPECT_EQ(mode, 0u);
  host.handles.SetConsole(MemoryHandles::kStandardInput, false);
  EXPECT_FALSE(host.process.SetConsoleMode(MemoryHandles::kStandardInput, 0x1F7));
  // The refused call leaves the input mode at the earlier 0.
  EXPECT_EQ(host.process.InputMode(), 0u);
  // The refused call is still logged, since Record runs before the call is done.
  EXPECT_EQ(host.log.CallsNamed("SetConsoleMode"),
            (Calls{"SetConsoleMode(stdin,0x0)", "SetConsoleMode(stderr,0x3)",
                   "SetConsoleMode(stdin,0x1F7)"}));
}

TEST(MemoryHost, HandsOutTheStandardHandlesAndConinByName) {
  MemoryHost host{4, 2};
  EXPECT_EQ(host.process.GetStdHandle(STD_INPUT_HANDLE), MemoryHandles::kStandardInput);
  EXPECT_EQ(host.process.GetStdHandle(STD_OUTPUT_HANDLE), MemoryHandles::kStandardOutput);
  EXPECT_EQ(host.process.GetStdHandle(STD_ERROR_HANDLE), MemoryHandles::kStandardError);
  // Only "CONIN$" opens; any other path gives INVALID_HANDLE_VALUE.
  EXPECT_EQ(host.process.CreateFileA("CONIN$", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr),
            MemoryHandles::kConsoleInput);
  EXPECT_EQ(host.process.CreateFileA("C:\\x.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                     nullptr),
            INVALID_HANDLE_VALUE);
  // Once a test sets a standard handle, GetStdHandle returns it, null included.
  host.process.SetStandardHandle(STD_OUTPUT_HANDLE, nullptr);
  EXPECT_EQ(host.process.GetStdHandle(STD_OUTPUT_HANDLE), nullptr);
  EXPECT_EQ(host.process.GetModuleHandleA(nullptr), MemoryProcess::kInstance);
  // Entry 3 is the first CreateFileA, after the three GetStdHandle calls. It shows GENERIC_READ as
  // 0x80000000, FILE_SHARE_READ as 0x1, OPEN_EXISTING as 3 and flags as 0x0.
  EXPECT_EQ(host.log.Calls()[3], "CreateFileA(\"CONIN$\",0x80000000,0x1,3,0x0)");
}

TEST(MemoryHost, TypeQueuesAPressAndAReleasePerCharacter) {
  MemoryHost host{4, 2};
  // Five bytes give ten records: 'a' plain, '!' with Shift, Enter, Ctrl+C on the C key's scan code
  // 0x2E, and 0xE9. No US key types 0xE9, so it gets scan code 0 and no modifiers.
  host.input.Type("a!\r\x03\xE9");
  struct Expected {
    bool down;
    std::uint8_t character;
    WORD scanCode;
    DWORD state;
  };
  const std::vector<Expected> expected = {
      {true, 'a', 0x1E, 0},          {false, 'a', 0x1E, 0},
      {true, '!', 0x02, SHIFT_PRESSED}, {false, '!', 0x02, SHIFT_PRESSED},
      {true, 13, 0x1C, 0},           {false, 13, 0x1C, 0},
      {true, 3, 0x2E, LEFT_CTRL_PRESSED}, {false, 3, 0x2E, LEFT_CTRL_PRESSED},
      {true, 0xE9, 0, 0},            {false, 0xE9, 0, 0},
  };
  // ASSERT stops the test before the loop could read past a short queue.
  ASSERT_EQ(host.input.Queued().Size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    INPUT_RECORD record;
    host.input.Queued().Read(&record, 1);
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    EXPECT_EQ(record.EventType, KEY_EVENT) << "record " << i;
    EXPECT_EQ(key.bKeyDown != 0, expected[i].down) << "record " << i;
    // The cast to uint8_t makes 0xE9 compare as 233 rather than as a negative char.
    EXPECT_EQ(static_cast<std::uint8_t>(key.uChar.AsciiChar), expected[i].character) << "record " << i;
    EXPECT_EQ(key.wVirtualScanCode, expected[i].scanCode) << "record " << i;
    EXPECT_EQ(key.dwControlKeyState, expected[i].state) << "record " << i;
    EXPECT_EQ(key.wRepeatCount, 1) << "record " << i;
  }
}

TEST(MemoryHost, PeekAndReadWorkOnTheInputHandlesOnly) {
  MemoryHost host{4, 2};
  host.input.Type("x");
  INPUT_RECORD record;
  // 7 is preset to show that the failed peek still writes 0 to the count.
  DWORD count = 7;
  EXPECT_FALSE(host.input.PeekConsoleInputA(MemoryHandles::kStandardOutput, &record, 1, &count));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(host.input.PeekConsoleInputA(MemoryHandles::kConsoleInput, &record, 1, &count));
  EXPECT_EQ(count, 1u);
  // stdin and conin share one queue. The peek left the press in place, so this read takes it.
  EXPECT_TRUE(host.input.ReadConsoleInputA(MemoryHandles::kStandardInput, &record, 1, &count));
  EXPECT_EQ(host.input.Queued().Size(), 1u);  // the release is left
}

TEST(MemoryHost, SleepWithNothingQueuedEndsTheRun) {
  MemoryHost host{4, 2};
  try {
    host.input.Sleep(1);
    FAIL() << "the run went on";
  } catch (const ProcessExit& exit) {
    // Starve found no action left and called ExitProcess, which throws ProcessExit.
    EXPECT_EQ(exit.code, MemoryInput::kStarvedExitCode);
  }
  EXPECT_TRUE(host.input.Starved());
  EXPECT_EQ(host.process.ExitCode(), MemoryInput::kStarvedExitCode);
  // kStarvedExitCode, 0xDEAD, is logged in decimal as 57005, right after the Sleep that starved.
  EXPECT_EQ(host.log.Calls(), (Calls{"Sleep(1)", "ExitProcess(57005)"}));
}

TEST(MemoryHost, SleepWithKeysQueuedOnlyCounts) {
  MemoryHost host{4, 2};
  host.input.Type("x");
  // The queue is not empty and no peek came up empty, so each Sleep only counts.
  host.input.Sleep(1);
  host.input.Sleep(1);
  EXPECT_EQ(host.input.SleepCount(), 2);
  EXPECT_FALSE(host.input.Starved());
}

TEST(MemoryHost, PeeksThatFindNothingWithoutSleepingEndTheRun) {
  MemoryHost host{4, 2};
  INPUT_RECORD record;
  DWORD count = 0;
  int peeks = 0;
  // EXPECT_THROW wraps an endless loop. The 64th empty peek in a row, kMaxEmptyPeeks, throws out
  // of it.
  EXPECT_THROW(
      for (;;) {
        ++peeks;
        host.input.PeekConsoleInputA(MemoryHandles::kConsoleInput, &record, 1, &count);
      },
      ProcessExit);
  EXPECT_EQ(peeks, MemoryInput::kMaxEmptyPeeks);
  EXPECT_TRUE(host.input.Starved());
}

TEST(MemoryHost, ReadingAnInputHandleThatIsNoConsoleStarvesEvenWithKeysQueued) {
  MemoryHost host{4, 2};
  host.handles.SetConsole(MemoryHandles::kConsoleInput, false);
  host.input.Type("x");
  INPUT_RECORD record;
  DWORD count = 0;
  host.input.PeekConsoleInputA(MemoryHandles::kConsoleInput, &record, 1, &count);
  // The queue holds two records, but the last peek on the refused handle found nothing, so Sleep
  // starves anyway.
  EXPECT_THROW(host.input.Sleep(1), ProcessExit);
  EXPECT_TRUE(host.input.Starved());
}

TEST(MemoryHost, StarveActionsRunOnceEachInOrderBeforeTheRunEnds) {
  MemoryHost host{4, 2};
  std::vector<int> ran;
  host.OnStarve([&](MemoryHost& h) {
    ran.push_back(1);
    h.input.Type("k");
  });
  host.OnStarve([&](MemoryHost&) { ran.push_back(2); });
  host.input.Sleep(1);  // first action: a key arrives
  EXPECT_EQ(host.input.Queued().Size(), 2u);
  EXPECT_FALSE(host.input.Starved());
  INPUT_RECORD records[2];
  // Emptying the queue makes the next Sleep starve again.
  host.input.Queued().Read(records, 2);
  host.input.Sleep(1);  // second action: nothing arrives
  // No actions are left, so this third wait ends the run.
  EXPECT_THROW(host.input.Sleep(1), ProcessExit);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(MemoryHost, ExitProcessThrowsAndRecordsTheCode) {
  MemoryHost host{4, 2};
  EXPECT_THROW(host.process.ExitProcess(255), ProcessExit);
  EXPECT_EQ(host.process.ExitCode(), 255u);
  // Starved is set only when a wait ends the run, not by a direct ExitProcess.
  EXPECT_FALSE(host.input.Starved());
}

TEST(MemoryHost, OleStringsAreLengthPrefixedNulTerminatedAndCounted) {
  MemoryHost host{4, 2};
  const char bytes[] = {'a', '\0', 'b'};
  BSTR text = host.library.SysAllocStringByteLen(bytes, 3);
  std::uint32_t length = 0;
  // The byte length is stored in the 4 bytes before the pointer: 3 here, counting the embedded
  // NUL.
  std::memcpy(&length, text - 4, 4);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(std::string(text, 3), std::string(bytes, 3));
  EXPECT_EQ(text[3], '\0');
  EXPECT_EQ(emulated::OleStringBytes(text), std::string(bytes, 3));
  EXPECT_EQ(host.library.LiveOleStrings(), 1);
  host.library.SysFreeString(text);
  EXPECT_EQ(host.library.LiveOleStrings(), 0);
  host.library.SysFreeString(text);  // twice
  // The second free finds no live string, so it counts as a bad free and is logged as unknown.
  EXPECT_EQ(host.BadFrees(), 1);
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL inside the expected strings.
  EXPECT_EQ(host.log.Calls(), (Calls{"SysAllocStringByteLen(\"a\0b\")"s, "SysFreeString(\"a\0b\")"s,
                                 "SysFreeString(unknown)"}));
}

TEST(MemoryHost, ConsoleTitleHandsBackTheOldTitleAsAFreshString) {
  MemoryHost host{4, 2};
  host.library.SetTitle("cmd");
  BSTR title = host.library.SysAllocStringByteLen("Mirvane", 7);
  // The old title comes back as a new string the caller must free, so two strings are live.
  BSTR old = host.library.ConsoleTitle(title);
  EXPECT_EQ(emulated::OleStringBytes(old), "cmd");
  EXPECT_EQ(host.library.Title(), "Mirvane");
  EXPECT_EQ(host.library.LiveOleStrings(), 2);
  host.library.SysFreeString(old);
  host.library.SysFreeString(title);
  EXPECT_EQ(host.library.LiveOleStrings(), 0);
  EXPECT_EQ(host.BadFrees(), 0);
  EXPECT_EQ(host.log.CallsNamed("ConsoleTitle"), (Calls{"ConsoleTitle(\"Mirvane\")"}));
}

TEST(MemoryHost, Console80xResizesKeepingContentAndCursor) {
  MemoryHost host{40, 10};
  DWORD written = 0;
  host.screen.FillConsoleOutputCharacterA(MemoryHandles::kStandardOutput, 'x', 3, {0, 0}, &written);
  host.screen.SetConsoleCursorPosition(MemoryHandles::kStandardOutput, {5, 2});
  // The buffer grows to 80 columns by 32 rows. The three written cells and the cursor at 0-based
  // column 5, row 2 stay in place.
  host.library.Console80x(32);
  EXPECT_EQ(host.screen.Buffer().Columns(), 80);
  EXPECT_EQ(host.screen.Buffer().Rows(), 32);
  EXPECT_EQ(host.screen.RowTrimmed(1), "xxx");
  EXPECT_EQ(host.screen.CursorRow(), 3);
  EXPECT_EQ(host.screen.CursorColumn(), 6);
}

TEST(MemoryHost, MessageBoxRecordsItsTextsAndRunsTheActionWhileUp) {
  MemoryHost host{4, 2};
  BSTR text = host.library.SysAllocStringByteLen("Bad", 3);
  BSTR caption = host.library.SysAllocStringByteLen("  ERROR", 7);
  // -1 shows whether the action ran at all.
  int beepsWhileUp = -1;
  host.OnMessageBox([&](MemoryHost& h, const MemoryHost::MessageBoxShown& box) {
    EXPECT_EQ(box.text, "Bad");
    beepsWhileUp = h.input.BeepCount();
  });
  host.input.MessageBeep(MB_OK);
  host.library.ConsoleMessageBox(text, 0, caption, 0, 0);
  // The beep came first, so the action saw one beep while the box was up.
  EXPECT_EQ(beepsWhileUp, 1);
  ASSERT_EQ(host.library.MessageBoxes().size(), 1u);
  EXPECT_EQ(host.library.MessageBoxes()[0].caption, "  ERROR");
  const Calls calls = host.log.Calls();
  // Entries 0 and 1 are the two SysAllocStringByteLen calls.
  EXPECT_EQ(calls[2], "MessageBeep(0)");
  EXPECT_EQ(calls[3], "ConsoleMessageBox(\"Bad\",0,\"  ERROR\",0,0)");
  host.library.SysFreeString(text);
  host.library.SysFreeString(caption);
}

TEST(MemoryHost, WindowLibraryEntriesAreLoggedWithTheirArguments) {
  MemoryHost host{80, 25};
  std::int32_t zero = 0;
  host.library.InitConsoleTools(MemoryProcess::kInstance, 0, 0, 0, &zero, 0);
  host.library.ConsoleToolBar(0, 5);
  host.library.ConsoleIcon(32512);
  host.library.DeleteWindowMenuItem(-2);
  host.library.ConsoleMove(32767, 32767);
  // kInstance is logged as instance, the pointer to zero as *0, and the negative menu item as
  // signed decimal.
  EXPECT_EQ(host.log.Calls(),
            (Calls{"InitConsoleTools(instance,0,0,0,*0,0)", "ConsoleToolBar(0,5)",
                   "ConsoleIcon(32512)", "DeleteWindowMenuItem(-2)", "ConsoleMove(32767,32767)"}));
}

TEST(MemoryHost, ProcessServicesAreConfigurableAndTracked) {
  MemoryHost host{4, 2};
  host.process.SetCommandLine("\"C:\\m.exe\"  x");
  EXPECT_STREQ(host.process.GetCommandLineA(), "\"C:\\m.exe\"  x");

  host.process.SetEnvironment(std::string("A=1\0B=2\0", 8));
  char* block = host.process.GetEnvironmentStringsA();
  // The block holds the 8 bytes set followed by further NULs, so 10 bytes are compared.
  EXPECT_EQ(std::string(block, 10), std::string("A=1\0B=2\0\0\0", 10));
  EXPECT_EQ(host.process.LiveEnvironmentBlocks(), 1);
  EXPECT_TRUE(host.process.FreeEnvironmentStringsA(block));
  EXPECT_EQ(host.process.LiveEnvironmentBlocks(), 0);

  const DWORD slot = host.process.TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  void* memory = host.process.GlobalAlloc(GPTR, 16);
  ASSERT_NE(memory, nullptr);
  // GPTR zero-fills, so the last of the 16 bytes is 0.
  EXPECT_EQ(static_cast<unsigned char*>(memory)[15], 0);
  EXPECT_TRUE(host.process.TlsSetValue(slot, memory));
  EXPECT_EQ(host.process.TlsGetValue(slot), memory);
  // GlobalFree returns null on success.
  EXPECT_EQ(host.process.GlobalFree(memory), nullptr);
  EXPECT_TRUE(host.process.TlsFree(slot));
  EXPECT_EQ(host.process.LiveGlobalBlocks(), 0);
  EXPECT_EQ(host.process.LiveTlsSlots(), 0);

  void* unzeroed = host.process.GlobalAlloc(0, 4);
  // With flags 0 the block is not zeroed, and its first byte reads nonzero here.
  EXPECT_NE(static_cast<unsigned char*>(unzeroed)[0], 0);
  host.process.GlobalFree(unzeroed);

  // From here on, both allocations fail on demand without any bad frees.
  host.process.FailTlsAlloc(true);
  host.process.FailGlobalAlloc(true);
  EXPECT_EQ(host.process.TlsAlloc(), TLS_OUT_OF_INDEXES);
  EXPECT_EQ(host.process.GlobalAlloc(GPTR, 16), nullptr);
  EXPECT_EQ(host.BadFrees(), 0);
}

TEST(MemoryHost, CursorInfoReportsCanFailOrLie) {
  MemoryHost host{4, 2};
  host.screen.FailGetCursorInfo(MemoryHandles::kStandardOutput);
  // stderr reports the info set here, size 0, in place of the buffer's own.
  host.screen.ReportCursorInfo(MemoryHandles::kStandardError, {0, TRUE});
  CONSOLE_CURSOR_INFO info{};
  EXPECT_FALSE(host.screen.GetConsoleCursorInfo(MemoryHandles::kStandardOutput, &info));
  EXPECT_TRUE(host.screen.GetConsoleCursorInfo(MemoryHandles::kStandardError, &info));
  EXPECT_EQ(info.dwSize, 0u);
}

TEST(ScopedHosts, InstallTheFourRolesForTheirScope) {
  MemoryHost host{4, 2};
  {
    ScopedHosts installed{host};
    // The four accessors return this host's roles while installed is alive.
    EXPECT_EQ(&ScreenHost(), &host.screen);
    EXPECT_EQ(&InputHost(), &host.input);
    EXPECT_EQ(&ProcessHost(), &host.process);
    EXPECT_EQ(&WindowLibraryHost(), &host.library);
  }
}

}  // namespace
}  // namespace mirvane::test_support
