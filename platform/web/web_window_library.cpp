// The console-window library of the page, in the page's terms: the title is the page's, the icon
// its favicon, the box a modal dialog of the page. The grid stays 80 by 32, centred, whatever size
// or place the window is asked for; the menu and the toolbar have nothing to act on. OLE strings
// are the emulation's.
#include <string>

#include "platform/emulated/ole_strings.h"
#include "platform/web/browser.h"
#include "platform/web/web_console.h"
#include "platform/web/web_host.h"

namespace mirvane::platform::web {
namespace {

// The icon the dialogue asks for: the platform's standard application icon.
constexpr std::int32_t kApplicationIcon = 32512;

class WebWindowLibrary final : public WindowLibrary {
 public:
  explicit WebWindowLibrary(WebConsole& console) : console_(console) {}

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

  std::int32_t ConsoleIcon(std::int32_t icon) override {
    if (icon == kApplicationIcon) browser::ShowProgramIcon();
    return 0;
  }
  std::int32_t DeleteWindowMenuItem(std::int32_t) override { return 0; }
  std::int32_t Console80x(std::int32_t) override { return 0; }
  std::int32_t ConsoleMove(std::int32_t, std::int32_t) override { return 0; }

  std::int32_t ConsoleMessageBox(BSTR text, std::int32_t, BSTR caption, std::int32_t,
                                 std::int32_t) override {
    console_.ShowMessageBox(emulated::OleStringBytes(text), emulated::OleStringBytes(caption));
    return 1;
  }

 private:
  WebConsole& console_;
};

}  // namespace

WindowLibrary& WindowLibraryRole() {
  static WebWindowLibrary library{Console()};
  return library;
}

}  // namespace mirvane::platform::web
