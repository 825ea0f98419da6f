/*
 * Lays the console screen interface over an emulated ScreenBuffer for tests. Each screen call is
 * logged with its arguments, rejected unless the handle set calls it a screen, and then passed to
 * the buffer, whose answer becomes TRUE or FALSE. The read-back helpers turn the program's 1-based
 * rows and columns into the buffer's 0-based ones through CellAt, and Row, RowTrimmed,
 * RowAttributes and Rows all build on it. Cursor-info queries can be overridden per handle from
 * cursorInfoReports_, which is consulted before the handle check.
 */
#include "tests/support/memory_screen.h"

#include <stdexcept>

namespace mirvane::test_support {

MemoryScreen::MemoryScreen(int columns, int rows, CallLog& log, const MemoryHandles& handles)
    : buffer_(columns, rows), log_(log), handles_(handles) {}

// ---- For assertions -----------------------------------------------------------------------------

const emulated::Cell& MemoryScreen::CellAt(int column, int row) const {
  // Only the row is checked here, against 1 to Rows(); the column goes to buffer_.At after the
  // same shift to 0-based.
  if (row < 1 || row > buffer_.Rows()) throw std::out_of_range("no row " + Number(row));
  return buffer_.At(column - 1, row - 1);
}

std::string MemoryScreen::Row(int row) const {
  std::string text;
  for (int column = 1; column <= buffer_.Columns(); ++column) {
    // Each cell's character is narrowed to one char, so the string holds exactly Columns() bytes.
    text += static_cast<char>(CellAt(column, row).character);
  }
  return text;
}

std::string MemoryScreen::RowTrimmed(int row) const {
  std::string text = Row(row);
  // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased; "ab  " becomes "ab".
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<WORD> MemoryScreen::RowAttributes(int row) const {
  std::vector<WORD> attributes;
  for (int column = 1; column <= buffer_.Columns(); ++column) {
    attributes.push_back(CellAt(column, row).attribute);
  }
  return attributes;
}

std::vector<std::string> MemoryScreen::Rows() const {
  std::vector<std::string> rows;
  // Index 0 holds row 1.
  for (int row = 1; row <= buffer_.Rows(); ++row) rows.push_back(Row(row));
  return rows;
}

// ---- The screen role ----------------------------------------------------------------------------

BOOL MemoryScreen::GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) {
  // Logging comes before the handle check, so calls on a wrong handle still appear in the CallLog.
  log_.Record(Call("GetConsoleScreenBufferInfo", handles_.Name(screen)));
  if (!handles_.IsScreen(screen)) return FALSE;
  *info = buffer_.Info();
  return TRUE;
}

BOOL MemoryScreen::SetConsoleCursorPosition(HANDLE screen, COORD position) {
  log_.Record(Call("SetConsoleCursorPosition", handles_.Name(screen), Number(position.X),
                   Number(position.Y)));
  // The && stops at a non-screen handle, so the buffer is not touched; otherwise the buffer
  // decides whether the position is accepted.
  return handles_.IsScreen(screen) && buffer_.SetCursorPosition(position) ? TRUE : FALSE;
}

BOOL MemoryScreen::WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                                       COORD bufferCoord, SMALL_RECT* writeRegion) {
  // *writeRegion is read for the log before the handle is checked. It is passed on non-const, so
  // WriteOutput can change it.
  log_.Record(Call("WriteConsoleOutputA", handles_.Name(screen),
                   Number(bufferSize.X) + "x" + Number(bufferSize.Y), Number(bufferCoord.X),
                   Number(bufferCoord.Y), RectText(*writeRegion)));
  if (!handles_.IsScreen(screen)) return FALSE;
  return buffer_.WriteOutput(buffer, bufferSize, bufferCoord, writeRegion) ? TRUE : FALSE;
}

BOOL MemoryScreen::ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll,
                                              const SMALL_RECT* clip, COORD destination,
                                              const CHAR_INFO* fill) {
  // A null clip is logged as "-" and passed on as null; the fill character is logged as its
  // unsigned byte in two hex digits.
  log_.Record(Call("ScrollConsoleScreenBufferA", handles_.Name(screen), RectText(*scroll),
                   clip != nullptr ? RectText(*clip) : std::string("-"), Number(destination.X),
                   Number(destination.Y), Hex(static_cast<std::uint8_t>(fill->Char.AsciiChar), 2),
                   Hex(fill->Attributes, 2)));
  if (!handles_.IsScreen(screen)) return FALSE;
  return buffer_.Scroll(*scroll, clip, destination, *fill) ? TRUE : FALSE;
}

BOOL MemoryScreen::FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length,
                                               COORD start, DWORD* written) {
  // Taken as unsigned so a character above 0x7F is logged and filled as the same byte, not as a
  // negative value.
  const auto byte = static_cast<std::uint8_t>(character);
  log_.Record(Call("FillConsoleOutputCharacterA", handles_.Name(screen), Hex(byte, 2),
                   Number(length), Number(start.X), Number(start.Y)));
  *written = 0;
  // *written is already 0, so a failure reports nothing written; a start outside the buffer fails
  // as well as a wrong handle.
  if (!handles_.IsScreen(screen) || !buffer_.Contains(start)) return FALSE;
  *written = buffer_.FillCharacter(byte, length, start);
  return TRUE;
}

BOOL MemoryScreen::FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length,
                                              COORD start, DWORD* written) {
  log_.Record(Call("FillConsoleOutputAttribute", handles_.Name(screen), Hex(attribute, 2),
                   Number(length), Number(start.X), Number(start.Y)));
  *written = 0;
  // Same order as the character fill: a start outside the buffer fails with *written left at 0.
  if (!handles_.IsScreen(screen) || !buffer_.Contains(start)) return FALSE;
  *written = buffer_.FillAttribute(attribute, length, start);
  return TRUE;
}

BOOL MemoryScreen::SetConsoleTextAttribute(HANDLE screen, WORD attribute) {
  log_.Record(Call("SetConsoleTextAttribute", handles_.Name(screen), Hex(attribute, 2)));
  if (!handles_.IsScreen(screen)) return FALSE;
  buffer_.SetDefaultAttribute(attribute);
  return TRUE;
}

BOOL MemoryScreen::GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) {
  log_.Record(Call("GetConsoleCursorInfo", handles_.Name(screen)));
  // A report set by FailGetCursorInfo or ReportCursorInfo wins over the handle check. A nullopt
  // entry fails, and a stored shape is returned even for a non-screen handle.
  if (const auto report = cursorInfoReports_.find(screen); report != cursorInfoReports_.end()) {
    if (!report->second) return FALSE;
    *info = *report->second;
    return TRUE;
  }
  // With no report, a screen handle gets the buffer's own cursor info.
  if (!handles_.IsScreen(screen)) return FALSE;
  *info = buffer_.CursorInfo();
  return TRUE;
}

BOOL MemoryScreen::SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) {
  log_.Record(Call("SetConsoleCursorInfo", handles_.Name(screen), Number(info->dwSize),
                   Number(info->bVisible)));
  // The && stops at a non-screen handle, so it never reaches SetCursorInfo.
  return handles_.IsScreen(screen) && buffer_.SetCursorInfo(*info) ? TRUE : FALSE;
}

}  // namespace mirvane::test_support
