// The console-window library the dialogue dresses its window with, and the OLE strings its texts
// travel in. What each entry does is the host's own business; what the dialogue relies on is that
// every entry returns and that the message box returns once it is dismissed, leaving the screen
// buffer and the input queue as they were.
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "platform/win32_records.h"

namespace mirvane::platform {

// ConsoleMove's value for an axis along which the window is centred on its monitor's work area.
inline constexpr std::int32_t kCentreWindow = 32767;

class WindowLibrary {
 public:
  using Role = WindowLibrary;
  static constexpr const char* kRoleName = "window library";

  virtual ~WindowLibrary() = default;

  // OLE strings, for the texts handed to the library.
  virtual BSTR SysAllocStringByteLen(const char* bytes, UINT length) = 0;
  virtual void SysFreeString(BSTR text) = 0;

  // Arguments named unknownN mean what the library makes of them, which nothing here relies on:
  // the dialogue passes them as it always has, and a host may ignore them.
  virtual std::int32_t InitConsoleTools(HINSTANCE instance, std::int32_t unknown1,
                                        std::int32_t unknown2, std::int32_t unknown3,
                                        std::int32_t* unknownVariable, std::int32_t unknown4) = 0;
  virtual std::int32_t ConsoleToolBar(std::int32_t unknown1, std::int32_t unknown2) = 0;
  // Sets the window title; returns an OLE string the caller releases with SysFreeString.
  virtual BSTR ConsoleTitle(BSTR title) = 0;
  virtual std::int32_t ConsoleIcon(std::int32_t icon) = 0;
  virtual std::int32_t DeleteWindowMenuItem(std::int32_t item) = 0;
  // Makes the screen 80 columns wide and rows rows high.
  virtual std::int32_t Console80x(std::int32_t rows) = 0;
  // Places the window; kCentreWindow on an axis centres it along that axis.
  virtual std::int32_t ConsoleMove(std::int32_t x, std::int32_t y) = 0;
  // A modal box with the text, the caption and an OK button; returns once it is dismissed. The
  // screen buffer and the input queue are left as they were.
  virtual std::int32_t ConsoleMessageBox(BSTR text, std::int32_t unknown1, BSTR caption,
                                         std::int32_t unknown2, std::int32_t unknown3) = 0;
};

// The installed window library.
inline WindowLibrary& WindowLibraryHost() { return InstalledHost<WindowLibrary>::Get(); }

}  // namespace mirvane::platform
