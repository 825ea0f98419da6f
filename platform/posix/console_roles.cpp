// The console screen, console input and process services of the POSIX host: the emulated roles
// over the one console, with what a terminal adds to them.
#include <unistd.h>

#include <string>

#include "platform/emulated/console_handles.h"
#include "platform/emulated/emulated_input.h"
#include "platform/emulated/emulated_process.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/posix/command_line.h"
#include "platform/posix/posix_host.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_session.h"

extern char** environ;

namespace mirvane::platform::posix {
namespace {

constexpr DWORD kProcessedInput = 0x1;  // ENABLE_PROCESSED_INPUT: Ctrl+C is a signal

std::string ProcessEnvironment() {
  std::string strings;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    strings += *entry;
    strings += '\0';
  }
  return strings;
}

// A plain stream has no console at all; standard output and error are one where the terminal is
// shown on them.
bool IsConsole(const TerminalConsole& console, HANDLE handle) {
  if (console.CurrentMode() == TerminalConsole::Mode::PlainStream) return false;
  if (emulated::IsInputHandle(handle)) return true;
  return (handle == emulated::kStandardOutput && console.ShowsOn(STDOUT_FILENO)) ||
         (handle == emulated::kStandardError && console.ShowsOn(STDERR_FILENO));
}

}  // namespace

ConsoleScreen& ScreenRole() {
  TerminalConsole& console = Terminal();
  static emulated::EmulatedScreen screen{
      console.Buffer(),
      {
          .window = [&console] { return console.Window(); },
          .largestWindow = [&console] { return console.TerminalSize(); },
          .changed = [&console] { console.Changed(); },
      }};
  return screen;
}

// With keys waiting there is nothing to pause for: the caller's next look takes them, and input is
// read as fast as it comes (a pipe of answers, a paste).
ConsoleInput& InputRole() {
  TerminalConsole& console = Terminal();
  static emulated::EmulatedInput input{
      console.Queue(),
      {
          .standardInputIsConsole =
              [&console] { return console.CurrentMode() != TerminalConsole::Mode::PlainStream; },
          .fill = [&console] { console.FillQueue(); },
          .pause =
              [&console](DWORD) {
                console.Flush();
                if (console.FillQueue()) return;
                console.WaitForInput(kIdleWaitMs);
              },
          .bell = [&console] { console.Bell(); },
      }};
  return input;
}

ProcessServices& ProcessRole() {
  TerminalConsole& console = Terminal();
  static emulated::EmulatedProcess process{
      CommandLine(),
      {
          .isConsole = [&console](HANDLE handle) { return IsConsole(console, handle); },
          .inputModeSet = [](DWORD mode) { SetProcessedInput((mode & kProcessedInput) != 0); },
          .environment = ProcessEnvironment,
          .end = [&console](UINT code) { console.End(code); },
      }};
  return process;
}

}  // namespace mirvane::platform::posix
