/*
 * Runs the program once. Start-up gathers the standard handles, a console input opened by name,
 * the startup information, the command tail, the environment block, the module handle and a
 * per-thread block into the shared ProcessState. It then sets the console modes, resets the screen
 * and keyboard state, loads the floating-point control word and calls the entry procedure. Every
 * platform call goes through the process services host. The order matters: the screen handle is
 * chosen from the process's own handles before the startup information may replace them, and
 * shutdown frees what start-up took before ending the process with the entry's result.
 */
#include <cstdlib>

#include "console/console.h"
#include "platform/process_services.h"
#include "platform/cpu/floating_point.h"
#include "runtime/runtime.h"

namespace mirvane::runtime {
namespace {

using platform::DWORD;
using platform::HANDLE;

// The zero-filled block each thread keeps in its slot; nothing in this system reads it yet.
constexpr std::size_t kThreadBlockSize = 64;

constexpr DWORD kScreenOutputMode =
    platform::ENABLE_PROCESSED_OUTPUT | platform::ENABLE_WRAP_AT_EOL_OUTPUT;
// No line input, no echo, no processed input: Ctrl+C arrives as key code 3.
constexpr DWORD kConsoleInputMode = 0;

// A host's ExitProcess never returns; should one ever do so, the process must still end here.
[[noreturn]] void EndProcess(platform::UINT code) {
  platform::ProcessHost().ExitProcess(code);
  std::abort();
}

// Every byte from 0 through 32 counts as a separator; the unsigned cast keeps bytes above 127 from
// turning negative and passing as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Standard output when it is a console, otherwise standard error.
HANDLE ChooseScreenHandle(ProcessState& process) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so when standard output is redirected to a
  // file or pipe, the screen goes to standard error.
  if (platform::ProcessHost().GetConsoleMode(process.standardOutput, &mode)) {
    return process.standardOutput;
  }
  return process.standardError;
}

void SetConsoleModes(ProcessState& process, HANDLE screenHandle) {
  auto& host = platform::ProcessHost();
  host.SetConsoleMode(screenHandle, kScreenOutputMode);
  DWORD discarded = 0;
  host.GetConsoleMode(process.standardInput, &discarded);
  host.SetConsoleMode(process.standardInput, kConsoleInputMode);
}

void TakeStartupInformation(ProcessState& process) {
  platform::STARTUPINFOA info{};
  platform::ProcessHost().GetStartupInfoA(&info);
  // wShowWindow is used only when STARTF_USESHOWWINDOW is set in dwFlags; for example, dwFlags 0
  // gives SW_SHOWDEFAULT.
  process.showCommand = (info.dwFlags & platform::STARTF_USESHOWWINDOW) != 0
                            ? static_cast<std::int32_t>(info.wShowWindow)
                            : static_cast<std::int32_t>(platform::SW_SHOWDEFAULT);
  // The screen handle and the console modes stay as chosen on the process's own handles.
  if ((info.dwFlags & platform::STARTF_USESTDHANDLES) != 0) {
    process.standardInput = info.hStdInput;
    process.standardOutput = info.hStdOutput;
    process.standardError = info.hStdError;
  }
}

std::string_view WholeCommandLine() {
  const char* line = platform::ProcessHost().GetCommandLineA();
  // A null command line gives an empty view, and CommandTail then returns an empty tail.
  return line == nullptr ? std::string_view{} : std::string_view{line};
}

// False when the thread's slot or block cannot be had.
bool SetUpThreadStorage(ProcessState& process) {
  auto& host = platform::ProcessHost();
  // The slot is stored before the check, so after a failure threadSlot holds TLS_OUT_OF_INDEXES.
  process.threadSlot = host.TlsAlloc();
  if (process.threadSlot == platform::TLS_OUT_OF_INDEXES) return false;
  // GPTR asks for fixed, zero-filled memory, so the block starts as all zeros.
  void* block = host.GlobalAlloc(platform::GPTR, kThreadBlockSize);
  if (block == nullptr) return false;
  host.TlsSetValue(process.threadSlot, block);
  return true;
}

[[noreturn]] void ShutDown(ProcessState& process, std::int32_t exitCode) {
  auto& host = platform::ProcessHost();
  // Frees in reverse of start-up: the thread block found through its slot, then the slot, the
  // environment block and COM, before the exit code is passed on.
  host.GlobalFree(host.TlsGetValue(process.threadSlot));
  host.TlsFree(process.threadSlot);
  host.FreeEnvironmentStringsA(process.environmentBlock);
  host.CoUninitialize();
  // The entry's signed result is converted to an unsigned exit code, so -1 becomes the all-ones
  // code.
  EndProcess(static_cast<platform::UINT>(exitCode));
}

}  // namespace

ProcessState& Process() {
  // A single record for the whole process; RunProcess clears it to its defaults before filling it.
  static ProcessState state;
  return state;
}

std::string_view CommandTail(std::string_view commandLine) {
  std::size_t at = 0;
  const std::size_t end = commandLine.size();
  // A quoted program name runs to the next quote, spaces included: "my app.exe"  -v yields -v. An
  // unquoted name stops at the first blank or control byte, and only spaces are skipped after it,
  // so run.exe followed by a tab and 5 yields the tab and 5.
  if (at < end && commandLine[at] == '"') {
    ++at;
    while (at < end && commandLine[at] != '"') ++at;
    // An unterminated quote takes the whole line, which leaves an empty tail.
    if (at < end) ++at;  // past the closing quote
    while (at < end && commandLine[at] == ' ') ++at;
  } else {
    while (at < end && !IsBlankOrControl(commandLine[at])) ++at;
    while (at < end && commandLine[at] == ' ') ++at;
  }
  return commandLine.substr(at);
}

void RunProcess(EntryProcedure entry) {
  auto& host = platform::ProcessHost();
  ProcessState& process = Process();
  // Cleared first so that each run starts from the defaults rather than from an earlier run's
  // handles and slot.
  process = ProcessState{};

  host.CoInitialize(nullptr);
  process.standardError = host.GetStdHandle(platform::STD_ERROR_HANDLE);
  process.standardInput = host.GetStdHandle(platform::STD_INPUT_HANDLE);
  process.standardOutput = host.GetStdHandle(platform::STD_OUTPUT_HANDLE);
  // Opened by name so that keyboard reads go to the console even when standard input is
  // redirected; the keyboard layer is reset with this handle, not with standardInput.
  process.consoleInputHandle =
      host.CreateFileA("CONIN$", platform::GENERIC_READ, platform::FILE_SHARE_READ, nullptr,
                       platform::OPEN_EXISTING, 0, nullptr);
  // Chosen before TakeStartupInformation may replace the process's handles with those in the
  // startup record.
  const HANDLE screenHandle = ChooseScreenHandle(process);
  SetConsoleModes(process, screenHandle);
  console::ReadStartupCursorShape(screenHandle, process.standardOutput);
  TakeStartupInformation(process);
  process.commandTail = CommandTail(WholeCommandLine());
  process.environmentBlock = host.GetEnvironmentStringsA();
  process.instanceHandle = host.GetModuleHandleA(nullptr);

  // Without thread storage the entry is never called: COM is released and the process ends with
  // code 255.
  if (!SetUpThreadStorage(process)) {
    host.CoUninitialize();
    EndProcess(255);
  }

  console::ResetScreenState(screenHandle);
  console::ResetKeyboardState(process.consoleInputHandle);
  // Loaded after every platform call of start-up, just before the entry runs.
  platform::LoadFloatingPointControlWord(kFloatingPointControlWord);

  const std::int32_t result =
      entry(process.instanceHandle, nullptr, process.commandTail, process.showCommand);
  // The entry's result becomes the exit code; ShutDown never returns.
  ShutDown(process, result);
}

}  // namespace mirvane::runtime
