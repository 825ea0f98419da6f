// The console screen buffer: its cells, its default colours and its cursor, on the screen handle
// the process frame chose. Each call keeps the meaning the Windows console's has for the program;
// results are returned as Windows returns them, and the program examines none of them.
#pragma once

#include "platform/host.h"
#include "platform/win32_records.h"

namespace mirvane::platform {

class ConsoleScreen {
 public:
  using Role = ConsoleScreen;
  static constexpr const char* kRoleName = "console screen";

  virtual ~ConsoleScreen() = default;

  // Buffer size (dwSize) and 0-based cursor position (dwCursorPosition).
  virtual BOOL GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) = 0;
  // Places the cursor at a 0-based cell; fails, leaving it, when the cell is outside the buffer.
  virtual BOOL SetConsoleCursorPosition(HANDLE screen, COORD position) = 0;
  // Writes the cells of a source rectangle (source of bufferSize cells, read from bufferCoord) into
  // *writeRegion, clipped at the buffer's edge; *writeRegion becomes the rectangle written.
  virtual BOOL WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                                   COORD bufferCoord, SMALL_RECT* writeRegion) = 0;
  // Moves the cells of *scroll (cut by *clip when given) to destination; the cells it vacates take
  // *fill.
  virtual BOOL ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll,
                                          const SMALL_RECT* clip, COORD destination,
                                          const CHAR_INFO* fill) = 0;
  // Writes one character into length consecutive cells from start, row after row, stopping at the
  // buffer's end; the attributes stay.
  virtual BOOL FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length, COORD start,
                                           DWORD* written) = 0;
  // Writes one attribute into length consecutive cells from start, row after row, stopping at the
  // buffer's end; the characters stay.
  virtual BOOL FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length, COORD start,
                                          DWORD* written) = 0;
  // The console's default attribute for text written through its ordinary text path.
  virtual BOOL SetConsoleTextAttribute(HANDLE screen, WORD attribute) = 0;
  virtual BOOL GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) = 0;
  virtual BOOL SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) = 0;
};

// The installed console screen.
inline ConsoleScreen& ScreenHost() { return InstalledHost<ConsoleScreen>::Get(); }

}  // namespace mirvane::platform
