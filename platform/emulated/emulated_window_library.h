// The console-window library of a host without a window of its own: OLE strings from the
// emulation, the entries with nothing to act on answered at once, and what a host can do (title,
// icon, size, the box) handed to its hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/window_library.h"

namespace mirvane::platform::emulated {

// What differs from host to host. Each hook may be left empty; its default is given.
struct WindowLibraryHooks {
  // Shows the title (in the console's code page); returns the one it replaces. Default: the title
  // is kept here alone.
  std::function<std::string(std::string_view title)> replaceTitle{};
  // Shows the icon asked for. Default: nothing to show.
  std::function<void(std::int32_t icon)> showIcon{};
  // Makes the console 80 columns by rows rows (1 to 32767); returns the library's answer. Default:
  // the console keeps its size, and 0.
  std::function<std::int32_t(std::int32_t rows)> resize{};
  // Shows the modal box and returns once it is dismissed. Default: nobody to show it to.
  std::function<void(std::string_view text, std::string_view caption)> showMessageBox{};
};

class EmulatedWindowLibrary : public WindowLibrary {
 public:
  explicit EmulatedWindowLibrary(WindowLibraryHooks hooks = {});

  BSTR SysAllocStringByteLen(const char* bytes, UINT length) override;
  void SysFreeString(BSTR text) override;
  std::int32_t InitConsoleTools(HINSTANCE instance, std::int32_t unknown1, std::int32_t unknown2,
                                std::int32_t unknown3, std::int32_t* unknownVariable,
                                std::int32_t unknown4) override;
  std::int32_t ConsoleToolBar(std::int32_t unknown1, std::int32_t unknown2) override;
  BSTR ConsoleTitle(BSTR title) override;
  std::int32_t ConsoleIcon(std::int32_t icon) override;
  std::int32_t DeleteWindowMenuItem(std::int32_t item) override;
  std::int32_t Console80x(std::int32_t rows) override;
  std::int32_t ConsoleMove(std::int32_t x, std::int32_t y) override;
  std::int32_t ConsoleMessageBox(BSTR text, std::int32_t unknown1, BSTR caption,
                                 std::int32_t unknown2, std::int32_t unknown3) override;

 private:
  WindowLibraryHooks hooks_;
  std::string title_;
};

}  // namespace mirvane::platform::emulated
