// The in-memory host's console-window library: every entry logged with its arguments; a title
// kept, a message box recorded (with an action run while it is up), Console80x resizing the
// in-memory screen; OLE strings of its own allocator, counted, so that a string left held or freed
// twice shows.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/screen_buffer.h"
#include "platform/window_library.h"
#include "tests/support/call_log.h"

namespace mirvane::test_support {

using namespace platform;  // the Win32 names

class MemoryWindowLibrary final : public WindowLibrary {
 public:
  struct MessageBoxShown {
    std::string text;
    std::string caption;
  };

  MemoryWindowLibrary(CallLog& log, emulated::ScreenBuffer& screen);
  ~MemoryWindowLibrary() override;

  std::string Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::vector<MessageBoxShown>& MessageBoxes() const { return messageBoxes_; }
  // Runs while each box is up, before it is dismissed.
  void OnMessageBox(std::function<void(const MessageBoxShown&)> action) {
    onMessageBox_ = std::move(action);
  }

  int LiveOleStrings() const { return static_cast<int>(oleStrings_.size()); }
  // Frees of strings this library never handed out (or handed out and took back already).
  int BadFrees() const { return badFrees_; }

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
  BSTR AllocateOleString(std::string_view text);

  CallLog& log_;
  emulated::ScreenBuffer& screen_;
  std::set<BSTR> oleStrings_;  // handed out, not yet freed
  int badFrees_ = 0;
  std::string title_ = "C:\\mirvane.exe";
  std::vector<MessageBoxShown> messageBoxes_;
  std::function<void(const MessageBoxShown&)> onMessageBox_;
};

}  // namespace mirvane::test_support
