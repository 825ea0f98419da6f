// The console-window library of the POSIX host, done with what a terminal has: the title, the
// console's size (the buffer's; the terminal keeps its own), the message box drawn over the screen.
#include "platform/emulated/emulated_window_library.h"
#include "platform/posix/posix_host.h"
#include "platform/posix/terminal_console.h"

namespace mirvane::platform::posix {
namespace {

std::int32_t Resize(std::int32_t rows) {
  TerminalConsole& console = Terminal();
  console.Buffer().Resize(80, rows);
  console.Changed();
  return 1;
}

}  // namespace

WindowLibrary& WindowLibraryRole() {
  static emulated::EmulatedWindowLibrary library{{
      .replaceTitle = [](std::string_view title) { return Terminal().ReplaceTitle(title); },
      .resize = Resize,
      .showMessageBox = [](std::string_view text,
                           std::string_view caption) { Terminal().ShowMessageBox(text, caption); },
  }};
  return library;
}

}  // namespace mirvane::platform::posix
