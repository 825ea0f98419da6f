// The console-window library of the POSIX host, done with what a terminal has: the title, the
// console's size (the buffer's; the terminal keeps its own), the message box drawn over the screen.
// The rest has nothing to act on. OLE strings are the emulation's.
#include <string>

#include "platform/emulated/ole_strings.h"
#include "platform/posix/posix_host.h"
#include "platform/posix/terminal_console.h"

namespace mirvane::platform::posix {
namespace {

class TerminalWindowLibrary final : public WindowLibrary {
 public:
  explicit TerminalWindowLibrary(TerminalConsole& console) : console_(console) {}

  BSTR SysAllocStringByteLen(const char* bytes, UINT length) override {
    return emulated::NewOleString(bytes, length);
  }
  void SysFreeString(BSTR text) override { emulated::FreeOleString(text); }

  std::int32_t InitConsoleTools(HINSTANCE, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t*, std::int32_t) override {
    return 0;
  }
  std::int32_t ConsoleToolBar(std::int32_t, std::int32_t) override { return 0; }

  BSTR ConsoleTitle(BSTR title) override {
    const std::string previous = console_.ReplaceTitle(emulated::OleStringBytes(title));
    return SysAllocStringByteLen(previous.data(), static_cast<UINT>(previous.size()));
  }

  std::int32_t ConsoleIcon(std::int32_t) override { return 0; }
  std::int32_t DeleteWindowMenuItem(std::int32_t) override { return 0; }

  std::int32_t Console80x(std::int32_t rows) override {
    if (rows < 1 || rows > 0x7FFF) return 0;
    console_.Buffer().Resize(80, rows);
    console_.Changed();
    return 1;
  }

  std::int32_t ConsoleMove(std::int32_t, std::int32_t) override { return 0; }

  std::int32_t ConsoleMessageBox(BSTR text, std::int32_t, BSTR caption, std::int32_t,
                                 std::int32_t) override {
    console_.ShowMessageBox(emulated::OleStringBytes(text), emulated::OleStringBytes(caption));
    return 1;
  }

 private:
  TerminalConsole& console_;
};

}  // namespace

WindowLibrary& WindowLibraryRole() {
  static TerminalWindowLibrary library{Terminal()};
  return library;
}

}  // namespace mirvane::platform::posix
