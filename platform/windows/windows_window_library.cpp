// The console-window library of the Windows host: the entries done on the console window itself
// (console_window.h), the OLE strings oleaut32's.
#include "platform/windows/windows_api.h"

#include "platform/windows/console_window.h"
#include "platform/windows/windows_host.h"

namespace mirvane::platform::win32 {
namespace {

class WindowsWindowLibrary final : public WindowLibrary {
 public:
  BSTR SysAllocStringByteLen(const char* bytes, UINT length) override {
    return reinterpret_cast<BSTR>(::SysAllocStringByteLen(bytes, length));
  }
  void SysFreeString(BSTR text) override { ::SysFreeString(reinterpret_cast<::BSTR>(text)); }

  // The library's own set-up and its toolbar have nothing to do here: the console window is looked
  // up by each entry, and a console window has no toolbar.
  std::int32_t InitConsoleTools(HINSTANCE, std::int32_t, std::int32_t, std::int32_t, std::int32_t*,
                                std::int32_t) override {
    return 0;
  }
  std::int32_t ConsoleToolBar(std::int32_t, std::int32_t) override { return 0; }

  BSTR ConsoleTitle(BSTR title) override { return ReplaceConsoleTitle(title); }
  std::int32_t ConsoleIcon(std::int32_t icon) override { return SetConsoleWindowIcon(icon); }
  std::int32_t DeleteWindowMenuItem(std::int32_t item) override {
    return RemoveSystemMenuCommand(item);
  }
  std::int32_t Console80x(std::int32_t rows) override { return ResizeConsole(80, rows); }
  std::int32_t ConsoleMove(std::int32_t x, std::int32_t y) override {
    return PlaceConsoleWindow(x, y);
  }
  std::int32_t ConsoleMessageBox(BSTR text, std::int32_t, BSTR caption, std::int32_t,
                                 std::int32_t) override {
    return ShowMessageBox(text, caption);
  }
};

}  // namespace

WindowLibrary& WindowLibraryRole() {
  static WindowsWindowLibrary library;
  return library;
}

}  // namespace mirvane::platform::win32
