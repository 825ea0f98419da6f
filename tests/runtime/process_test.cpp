/*
 * Runs RunProcess, the frame around the program's entry procedure, against an in-memory host that
 * logs each system call it handles as a name with its arguments. RecordingEntry stands in for the
 * entry: it copies what it can see into globals, because a plain function pointer carries no
 * context. That includes its arguments, the floating-point control word, the process and screen
 * state and the thread block. The host's ExitProcess throws ProcessExit, so the exit code arrives
 * as an exception. Tests then compare the logged calls, that code and the copied view, building a
 * fresh host for each case where the set-up differs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/cpu/floating_point.h"
#include "runtime/runtime.h"
#include "tests/support/memory_host.h"

namespace mirvane::runtime {
namespace {

using platform::HANDLE;
using test_support::MemoryHandles;
using test_support::MemoryProcess;
using test_support::MemoryHost;

// What the entry procedure found when it was called.
struct EntryView {
  platform::HINSTANCE instance = nullptr;
  platform::HINSTANCE previousInstance = nullptr;
  std::string commandLine;
  std::int32_t showCommand = 0;
  std::uint16_t controlWord = 0;
  ProcessState process;
  console::ScreenState screen;
  HANDLE keyboardHandle = nullptr;
  // How many host calls had been logged when entry ran, which separates the frame's start-up calls
  // from any the entry makes.
  std::size_t callsBefore = 0;
  // True only when the thread block exists and its first 16 bytes are all zero.
  bool threadBlockZeroed = false;
};

// Where RecordingEntry reads the log and the thread slot. Tests that swap in a fresh host repoint
// it, then restore it to the fixture's host before the fresh one is destroyed.
MemoryHost* currentHost = nullptr;
// Empty until entry runs; the failure tests rely on it staying empty.
std::optional<EntryView> entryView;
std::int32_t entryResult = 0;
int entryCalls = 0;

std::int32_t RecordingEntry(platform::HINSTANCE instance, platform::HINSTANCE previousInstance,
                            std::string_view commandLine, std::int32_t showCommand) {
  // Counted so a test can check entry ran exactly once.
  ++entryCalls;
  EntryView view;
  view.instance = instance;
  view.previousInstance = previousInstance;
  view.commandLine = std::string(commandLine);
  view.showCommand = showCommand;
  // Read inside entry, so a test sees the control word the frame set, not the one the test left.
  view.controlWord = platform::FloatingPointControlWord();
  view.process = Process();
  view.screen = console::Screen();
  view.keyboardHandle = console::Keyboard().consoleInputHandle;
  view.callsBefore = currentHost->log.Calls().size();
  // This TlsGetValue is itself logged, which is why the expected list holds one TlsGetValue(1)
  // between start-up and shut-down.
  const auto* block = static_cast<const unsigned char*>(
      currentHost->process.TlsGetValue(Process().threadSlot));
  // Only the first 16 bytes of the 64 the frame allocates are checked.
  view.threadBlockZeroed =
      block != nullptr && std::all_of(block, block + 16, [](unsigned char b) { return b == 0; });
  entryView = view;
  return entryResult;
}

class ProcessFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    currentHost = &host;
    entryView.reset();
    entryResult = 0;
    entryCalls = 0;
    // The frame changes the x87 control word, which outlives the test; loading the saved word in
    // TearDown keeps later tests from running under it.
    savedControlWord = platform::FloatingPointControlWord();
  }
  void TearDown() override {
    platform::LoadFloatingPointControlWord(savedControlWord);
    currentHost = nullptr;
  }

  // Runs the frame to its end; the exit code it gave.
  std::optional<platform::UINT> Run() {
    try {
      RunProcess(RecordingEntry);
    } catch (const test_support::ProcessExit& exit) {
      return exit.code;
    }
    // RunProcess returning at all means ExitProcess was never reached; nullopt makes the tests'
    // equality checks fail on that.
    return std::nullopt;
  }

  // The calls made, without the cursor-shape reads of the screen layer.
  std::vector<std::string> FrameCalls() const {
    std::vector<std::string> calls;
    for (const auto& call : host.log.Calls()) {
      // The screen layer reads and sets the cursor shape on its own; dropping those calls keeps
      // the expected list to the frame's steps, while one test checks the read's place in the full
      // log.
      if (call.rfind("GetConsoleCursorInfo", 0) == 0 || call.rfind("SetConsoleCursorInfo", 0) == 0)
        continue;
      calls.push_back(call);
    }
    return calls;
  }

  MemoryHost host{80, 25};
  // Declared after host, so it is built after the host it installs and torn down before it.
  test_support::ScopedHosts installed{host};
  std::uint16_t savedControlWord = 0;
};

TEST_F(ProcessFrame, StartsUpCallsEntryOnceAndShutsDownInOrder) {
  entryResult = 0;
  ASSERT_EQ(Run(), 0u);
  ASSERT_TRUE(entryView.has_value());
  EXPECT_EQ(entryCalls, 1);

  // Compared as an exact sequence, so any reordering fails: the console modes are set before
  // anything about the program is read, and the slot is filled only after its block is allocated.
  const std::vector<std::string> startUp = {
      "CoInitialize()",
      "GetStdHandle(STD_ERROR_HANDLE)",
      "GetStdHandle(STD_INPUT_HANDLE)",
      "GetStdHandle(STD_OUTPUT_HANDLE)",
      "CreateFileA(\"CONIN$\",0x80000000,0x1,3,0x0)",
      "GetConsoleMode(stdout)",
      "SetConsoleMode(stdout,0x3)",
      "GetConsoleMode(stdin)",
      "SetConsoleMode(stdin,0x0)",
      "GetStartupInfoA()",
      "GetCommandLineA()",
      "GetEnvironmentStringsA()",
      "GetModuleHandleA(null)",
      "TlsAlloc()",
      "GlobalAlloc(0x40,64)",
      "TlsSetValue(1)",
  };
  // Shut-down gives back what start-up took in reverse, block, slot, environment, then COM, and
  // ends with the exit carrying entry's result.
  const std::vector<std::string> shutDown = {
      "TlsGetValue(1)",       "GlobalFree()",      "TlsFree(1)",
      "FreeEnvironmentStringsA()", "CoUninitialize()", "ExitProcess(0)",
  };
  std::vector<std::string> expected = startUp;
  expected.push_back("TlsGetValue(1)");  // the entry's own look at its block
  expected.insert(expected.end(), shutDown.begin(), shutDown.end());
  EXPECT_EQ(FrameCalls(), expected);

  // The cursor shape is read after the modes are set and before the start-up information.
  const auto& calls = host.log.Calls();
  // Searched in the full log, since FrameCalls drops the cursor reads.
  const auto cursorRead = std::find(calls.begin(), calls.end(), "GetConsoleCursorInfo(stdout)");
  const auto inputMode = std::find(calls.begin(), calls.end(), "SetConsoleMode(stdin,0x0)");
  const auto startupInfo = std::find(calls.begin(), calls.end(), "GetStartupInfoA()");
  ASSERT_NE(cursorRead, calls.end());
  EXPECT_LT(inputMode, cursorRead);
  EXPECT_LT(cursorRead, startupInfo);

  // Everything taken is given back, the screen untouched.
  EXPECT_EQ(host.process.LiveEnvironmentBlocks(), 0);
  EXPECT_EQ(host.process.LiveTlsSlots(), 0);
  EXPECT_EQ(host.process.LiveGlobalBlocks(), 0);
  EXPECT_EQ(host.BadFrees(), 0);
  EXPECT_EQ(host.process.ComInitializations(), 0);
  EXPECT_EQ(host.log.Count("WriteConsoleOutputA"), 0);
}

TEST_F(ProcessFrame, HandsEntryTheInstanceNoPreviousInstanceTheTailAndTheShowCommand) {
  // A quoted program path holding a space, then two spaces: the tail handed to entry drops the
  // quoted path and the spaces after it, keeping "/quiet now".
  host.process.SetCommandLine("\"C:\\Program Files\\mirvane.exe\"  /quiet now");
  ASSERT_EQ(Run(), 0u);
  ASSERT_TRUE(entryView.has_value());
  EXPECT_EQ(entryView->instance, MemoryProcess::kInstance);
  EXPECT_EQ(entryView->previousInstance, nullptr);
  EXPECT_EQ(entryView->commandLine, "/quiet now");
  // 10 is what entry gets when the start-up information does not flag a show command, as the
  // show-command cases below also give.
  EXPECT_EQ(entryView->showCommand, 10);
  EXPECT_EQ(entryView->process.instanceHandle, MemoryProcess::kInstance);
  EXPECT_EQ(entryView->process.commandTail, "/quiet now");
  EXPECT_EQ(entryView->process.consoleInputHandle, MemoryHandles::kConsoleInput);
  EXPECT_TRUE(entryView->threadBlockZeroed);
}

TEST_F(ProcessFrame, ExitCodeIsTheEntrysResult) {
  // -1 must come out as 0xFFFFFFFF, since the result is passed through as unsigned and not
  // clamped.
  for (const std::int32_t result : {0, 1, 7, 255, -1}) {
    // A fresh host for each result, since a host's log and counters record one run.
    MemoryHost fresh{80, 25};
    test_support::ScopedHosts use{fresh};
    currentHost = &fresh;
    entryResult = result;
    try {
      RunProcess(RecordingEntry);
      ADD_FAILURE() << "the frame returned, result " << result;
    } catch (const test_support::ProcessExit& exit) {
      EXPECT_EQ(exit.code, static_cast<platform::UINT>(result)) << "result " << result;
    }
  }
  // Put back so currentHost never points at a host that has gone out of scope.
  currentHost = &host;
}

TEST_F(ProcessFrame, ChoosesTheScreenBetweenStandardOutputAndStandardError) {
  struct Case {
    const char* name;
    bool outputIsConsole;
    bool inputIsConsole;
    HANDLE expectedScreen;
    const char* outputModeCall;
    platform::DWORD inputModeAfter;
  };
  const HANDLE out = MemoryHandles::kStandardOutput;
  const HANDLE err = MemoryHandles::kStandardError;
  // When standard output is not a console the screen is standard error, and its mode is set
  // instead; the keyboard is the opened console input in every case.
  const Case cases[] = {
      {"both consoles", true, true, out, "SetConsoleMode(stdout,0x3)", 0},
      {"output redirected", false, true, err, "SetConsoleMode(stderr,0x3)", 0},
      // SetConsoleMode on a redirected standard input fails: the console keeps its mode.
      {"input redirected", true, false, out, "SetConsoleMode(stdout,0x3)", 0x1F7},
  };
  for (const auto& c : cases) {
    MemoryHost fresh{80, 25};
    test_support::ScopedHosts use{fresh};
    currentHost = &fresh;
    // Starting from 0x7 shows the mode was set to 0x3 rather than left alone.
    fresh.process.SetOutputMode(0x7);
    fresh.handles.SetConsole(MemoryHandles::kStandardOutput, c.outputIsConsole);
    fresh.handles.SetConsole(MemoryHandles::kStandardInput, c.inputIsConsole);
    entryView.reset();
    try {
      RunProcess(RecordingEntry);
    } catch (const test_support::ProcessExit&) {
    }
    ASSERT_TRUE(entryView.has_value()) << c.name;
    EXPECT_EQ(entryView->screen.screenHandle, c.expectedScreen) << c.name;
    EXPECT_EQ(entryView->keyboardHandle, MemoryHandles::kConsoleInput) << c.name;
    EXPECT_EQ(std::count(fresh.log.Calls().begin(), fresh.log.Calls().end(), c.outputModeCall), 1)
        << c.name;
    EXPECT_EQ(fresh.process.OutputMode(), 0x3u) << c.name;
    EXPECT_EQ(fresh.process.InputMode(), c.inputModeAfter) << c.name;
  }
  currentHost = &host;
}

TEST_F(ProcessFrame, ShowCommandComesFromTheStartupInformationOnlyWhenFlagged) {
  struct Case {
    platform::DWORD flags;
    platform::WORD showWindow;
    std::int32_t expected;
  };
  // wShowWindow counts only when STARTF_USESHOWWINDOW is set, even when it is 0; otherwise entry
  // gets 10.
  const Case cases[] = {
      {0, 3, 10},
      {platform::STARTF_USESHOWWINDOW, 3, 3},
      {platform::STARTF_USESHOWWINDOW, 0, 0},
      {platform::STARTF_USESHOWWINDOW | platform::STARTF_USESTDHANDLES, 7, 7},
      {platform::STARTF_USESTDHANDLES, 7, 10},
  };
  for (const auto& c : cases) {
    MemoryHost fresh{80, 25};
    test_support::ScopedHosts use{fresh};
    currentHost = &fresh;
    fresh.process.StartupInfo().dwFlags = c.flags;
    fresh.process.StartupInfo().wShowWindow = c.showWindow;
    entryView.reset();
    try {
      RunProcess(RecordingEntry);
    } catch (const test_support::ProcessExit&) {
    }
    ASSERT_TRUE(entryView.has_value());
    EXPECT_EQ(entryView->showCommand, c.expected)
        << "flags " << c.flags << ", wShowWindow " << c.showWindow;
  }
  currentHost = &host;
}

TEST_F(ProcessFrame, StartupStandardHandlesReplaceTheStandardHandlesButNotTheScreen) {
  const auto handle = [](std::uintptr_t value) { return reinterpret_cast<HANDLE>(value); };
  // With STARTF_USESTDHANDLES the start-up handles become the process's standard handles, yet the
  // screen stays on the standard output handle and the keyboard on the console input.
  host.process.StartupInfo().dwFlags = platform::STARTF_USESTDHANDLES;
  host.process.StartupInfo().hStdInput = handle(0x501);
  host.process.StartupInfo().hStdOutput = handle(0x502);
  host.process.StartupInfo().hStdError = handle(0x503);
  ASSERT_EQ(Run(), 0u);
  ASSERT_TRUE(entryView.has_value());
  EXPECT_EQ(entryView->process.standardInput, handle(0x501));
  EXPECT_EQ(entryView->process.standardOutput, handle(0x502));
  EXPECT_EQ(entryView->process.standardError, handle(0x503));
  EXPECT_EQ(entryView->screen.screenHandle, MemoryHandles::kStandardOutput);
  EXPECT_EQ(entryView->process.consoleInputHandle, MemoryHandles::kConsoleInput);
}

TEST_F(ProcessFrame, WithoutStartupStandardHandlesKeepsTheProcessOwn) {
  // The same input handle without the flag is ignored.
  host.process.StartupInfo().hStdInput = reinterpret_cast<HANDLE>(std::uintptr_t{0x501});
  ASSERT_EQ(Run(), 0u);
  ASSERT_TRUE(entryView.has_value());
  EXPECT_EQ(entryView->process.standardInput, MemoryHandles::kStandardInput);
  EXPECT_EQ(entryView->process.standardOutput, MemoryHandles::kStandardOutput);
  EXPECT_EQ(entryView->process.standardError, MemoryHandles::kStandardError);
}

TEST_F(ProcessFrame, ThreadStorageThatCannotBeSetUpEndsWith255AndNothingElse) {
  struct Case {
    const char* name;
    bool failTlsAlloc;
    bool failGlobalAlloc;
    const char* lastStartUpCall;
  };
  // Whether the slot or its block fails, the failing call must be the last of start-up, followed
  // only by CoUninitialize and ExitProcess(255). Entry must not be called, and nothing may be
  // written to the screen.
  const Case cases[] = {
      {"no thread slot", true, false, "TlsAlloc()"},
      {"no runtime block", false, true, "GlobalAlloc(0x40,64)"},
  };
  for (const auto& c : cases) {
    MemoryHost fresh{80, 25};
    test_support::ScopedHosts use{fresh};
    currentHost = &fresh;
    fresh.process.FailTlsAlloc(c.failTlsAlloc);
    fresh.process.FailGlobalAlloc(c.failGlobalAlloc);
    entryView.reset();
    std::optional<platform::UINT> code;
    try {
      RunProcess(RecordingEntry);
    } catch (const test_support::ProcessExit& exit) {
      code = exit.code;
    }
    EXPECT_EQ(code, 255u) << c.name;
    EXPECT_FALSE(entryView.has_value()) << c.name << ": entry was called";
    const auto& calls = fresh.log.Calls();
    ASSERT_GE(calls.size(), 3u) << c.name;
    EXPECT_EQ(calls[calls.size() - 3], c.lastStartUpCall) << c.name;
    EXPECT_EQ(calls[calls.size() - 2], "CoUninitialize()") << c.name;
    EXPECT_EQ(calls[calls.size() - 1], "ExitProcess(255)") << c.name;
    EXPECT_EQ(fresh.log.Count("WriteConsoleOutputA"), 0) << c.name;
    EXPECT_EQ(fresh.log.Count("FillConsoleOutputCharacterA"), 0) << c.name;
    // Row 1 stays blank, so no message was drawn there either.
    EXPECT_EQ(fresh.screen.RowTrimmed(1), "") << c.name;
  }
  currentHost = &host;
}

TEST_F(ProcessFrame, EntryRunsUnderTheExtendedControlWord) {
  platform::LoadFloatingPointControlWord(0x027F);  // double precision, as another runtime might leave it
  ASSERT_EQ(Run(), 0u);
  ASSERT_TRUE(entryView.has_value());
  // Bit 6 of the x87 control word is reserved and always reads back as set.
  constexpr std::uint16_t kReservedBit = 0x0040;
  // Masked so only the bits the frame chose are compared with kFloatingPointControlWord.
  EXPECT_EQ(entryView->controlWord & ~kReservedBit, kFloatingPointControlWord);
}

TEST_F(ProcessFrame, EntryFindsTheScreenStateFreshAndTheStartupCursorShapeKept) {
  // Leftovers of an earlier run are planted in the screen state, and the host reports a hidden
  // cursor of size 50. Entry must find colours 7 on 0, both pending flags cleared and the reported
  // cursor shape kept.
  console::Screen().foreground = 3;
  console::Screen().background = 9;
  console::Screen().scrollPending = 0xFF;
  console::Screen().cursorRestorePending = 1;
  host.screen.ReportCursorInfo(MemoryHandles::kStandardOutput, {50, platform::FALSE});
  ASSERT_EQ(Run(), 0u);
  ASSERT_TRUE(entryView.has_value());
  const console::ScreenState& screen = entryView->screen;
  EXPECT_EQ(screen.foreground, 7);
  EXPECT_EQ(screen.background, 0);
  EXPECT_EQ(screen.scrollPending, 0);
  EXPECT_EQ(screen.cursorRestorePending, 0);
  EXPECT_EQ(screen.cursorSize, 50);
  EXPECT_EQ(screen.cursorVisible, 0);
}

}  // namespace
}  // namespace mirvane::runtime
