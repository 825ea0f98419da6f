// The screen, input and process roles of the page: the emulated roles over the page's console,
// with what a page adds to them: the pause that waits for the page, the beep, the answers taken
// from what the program reads, an end that keeps the final screen. Every handle is the console.
#include "platform/emulated/console_handles.h"
#include "platform/emulated/emulated_input.h"
#include "platform/emulated/emulated_process.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/web/browser.h"
#include "platform/web/web_console.h"
#include "platform/web/web_host.h"

namespace mirvane::platform::web {
namespace {

bool IsConsole(HANDLE handle) {
  return emulated::IsInputHandle(handle) || emulated::IsScreenHandle(handle);
}

// The emulated input, which also hands the console what the program reads.
class WebInput final : public emulated::EmulatedInput {
 public:
  explicit WebInput(WebConsole& console)
      : EmulatedInput(console.Queue(),
                      {
                          .standardInputIsConsole = [] { return true; },
                          .fill = [&console] { console.FillQueue(); },
                          .pause = [&console](DWORD) { console.Pause(); },
                          .bell = [] { browser::Beep(); },
                      }),
        console_(console) {}

  BOOL ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override {
    const BOOL result = EmulatedInput::ReadConsoleInputA(input, buffer, length, read);
    if (result != FALSE) console_.Took(buffer, *read);
    return result;
  }

 private:
  WebConsole& console_;
};

}  // namespace

ConsoleScreen& ScreenRole() {
  static emulated::EmulatedScreen screen{Console().Buffer()};
  return screen;
}

ConsoleInput& InputRole() {
  static WebInput input{Console()};
  return input;
}

// A page has no command line: the process frame is handed the program's name alone.
ProcessServices& ProcessRole() {
  WebConsole& console = Console();
  static emulated::EmulatedProcess process{
      "mirvane",
      {
          .isConsole = IsConsole,
          .end = [&console](UINT code) { console.End(code); },
      }};
  return process;
}

}  // namespace mirvane::platform::web
