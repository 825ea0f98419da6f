// The in-memory host's console screen: an emulated screen buffer, read back by row for the tests'
// assertions (rows and columns 1-based, as the program counts).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_screen.h"
#include "platform/emulated/screen_buffer.h"
#include "tests/support/call_log.h"
#include "tests/support/memory_handles.h"

namespace mirvane::test_support {

using namespace platform;  // the Win32 names

class MemoryScreen final : public ConsoleScreen {
 public:
  MemoryScreen(int columns, int rows, CallLog& log, const MemoryHandles& handles);

  emulated::ScreenBuffer& Buffer() { return buffer_; }
  const emulated::ScreenBuffer& Buffer() const { return buffer_; }
  std::string Row(int row) const;         // every cell's byte, the full width
  std::string RowTrimmed(int row) const;  // without trailing blanks
  std::vector<WORD> RowAttributes(int row) const;
  std::vector<std::string> Rows() const;  // every row, full width, top first
  int CursorRow() const { return buffer_.CursorPosition().Y + 1; }
  int CursorColumn() const { return buffer_.CursorPosition().X + 1; }

  // GetConsoleCursorInfo on the handle fails, or reports the given shape instead of the screen's.
  void FailGetCursorInfo(HANDLE handle) { cursorInfoReports_[handle] = std::nullopt; }
  void ReportCursorInfo(HANDLE handle, CONSOLE_CURSOR_INFO info) {
    cursorInfoReports_[handle] = info;
  }

  BOOL GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) override;
  BOOL SetConsoleCursorPosition(HANDLE screen, COORD position) override;
  BOOL WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                           COORD bufferCoord, SMALL_RECT* writeRegion) override;
  BOOL ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll, const SMALL_RECT* clip,
                                  COORD destination, const CHAR_INFO* fill) override;
  BOOL FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length, COORD start,
                                   DWORD* written) override;
  BOOL FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length, COORD start,
                                  DWORD* written) override;
  BOOL SetConsoleTextAttribute(HANDLE screen, WORD attribute) override;
  BOOL GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) override;
  BOOL SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) override;

 private:
  const emulated::Cell& CellAt(int column, int row) const;  // 1-based, checked

  emulated::ScreenBuffer buffer_;
  CallLog& log_;
  const MemoryHandles& handles_;
  std::map<HANDLE, std::optional<CONSOLE_CURSOR_INFO>> cursorInfoReports_;
};

}  // namespace mirvane::test_support
