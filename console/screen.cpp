/*
 * Implements the screen side of console.h over the screen host. Every call reads the buffer size
 * and cursor afresh through QueryScreen, so no geometry is cached. Colours, cursor shape and the
 * pending-scroll flag live in the one ScreenState. Output goes through WriteCells, which writes a
 * run of up to kStagingCells cells at a time and then moves the console's cursor. Locate cancels a
 * pending scroll, and PrintNewLine performs it before its own. The start-up calls must come first,
 * since the handle every call uses starts as null.
 */
#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/screen_internal.h"
#include "platform/console_screen.h"

namespace mirvane::console {
namespace {

using platform::ScreenHost;

constexpr std::uint8_t kBlank = 0x20;
constexpr std::int32_t kSmallestCursor = 10;
constexpr std::int32_t kLargestCursor = 99;

// The foreground takes the low four bits and the background the next four: 7 on 0 gives 0x07, 15
// on 1 gives 0x1F. This holds because SetColor keeps both in 0 to 15.
platform::WORD CurrentAttribute() {
  const ScreenState& state = Screen();
  return static_cast<platform::WORD>(state.foreground | state.background << 4);
}

platform::COORD Coord(int x, int y) {
  return {static_cast<platform::SHORT>(x), static_cast<platform::SHORT>(y)};
}

// Only the console is told; ScreenState is left as it is, which lets the temporary hide and show
// be undone from it.
void HandCursorToConsole(platform::HANDLE screen, std::int32_t size, bool visible) {
  const platform::CONSOLE_CURSOR_INFO info{static_cast<platform::DWORD>(size),
                                           visible ? platform::TRUE : platform::FALSE};
  ScreenHost().SetConsoleCursorInfo(screen, &info);
}

}  // namespace

ScreenState& Screen() {
  static ScreenState state;
  return state;
}

// If the query fails, the record stays zeroed, so width and height read 0 and the writers below do
// nothing. Positions come back 0-based.
ScreenGeometry QueryScreen() {
  platform::CONSOLE_SCREEN_BUFFER_INFO info{};
  ScreenHost().GetConsoleScreenBufferInfo(Screen().screenHandle, &info);
  return {info.dwSize.X, info.dwSize.Y, info.dwCursorPosition.X, info.dwCursorPosition.Y};
}

// ---- Start-up ---------------------------------------------------------------------------------

void ReadStartupCursorShape(platform::HANDLE screenHandle, platform::HANDLE standardOutput) {
  ScreenState& state = Screen();
  // The screen handle is tried first, then standard output. A reported size of 0 counts as a
  // failure.
  for (platform::HANDLE handle : {screenHandle, standardOutput}) {
    platform::CONSOLE_CURSOR_INFO info{};
    if (ScreenHost().GetConsoleCursorInfo(handle, &info) && info.dwSize != 0) {
      state.cursorSize = static_cast<std::int32_t>(info.dwSize);
      state.cursorVisible = info.bVisible;
      return;
    }
  }
  // Only in this fallback is the shape pushed to the console, since in the other cases it was read
  // from the console.
  state.cursorSize = kSmallestCursor;
  state.cursorVisible = 1;
  HandCursorToConsole(screenHandle, state.cursorSize, true);
}

// The cursor fields are left alone, so ReadStartupCursorShape may run before this.
void ResetScreenState(platform::HANDLE screenHandle) {
  ScreenState& state = Screen();
  state.foreground = 7;
  state.background = 0;
  state.scrollPending = 0;
  state.cursorRestorePending = 0;
  state.screenHandle = screenHandle;
}

// ---- Output -------------------------------------------------------------------------------------

void ScrollScreenUp() {
  const ScreenGeometry screen = QueryScreen();
  // Rows 1 to height-1 move up to row 0, and the vacated bottom row is filled with blanks in the
  // current colours.
  const platform::SMALL_RECT everythingButTheTopRow{
      0, 1, static_cast<platform::SHORT>(screen.width - 1),
      static_cast<platform::SHORT>(screen.height - 1)};
  platform::CHAR_INFO fill;
  fill.Char.AsciiChar = static_cast<char>(kBlank);
  fill.Attributes = CurrentAttribute();
  ScreenHost().ScrollConsoleScreenBufferA(Screen().screenHandle, &everythingButTheTopRow, nullptr,
                                          Coord(0, 0), &fill);
}

void WriteCells(const std::uint8_t* bytes, std::size_t count) {
  ScreenState& state = Screen();
  const ScreenGeometry screen = QueryScreen();
  const platform::WORD attribute = CurrentAttribute();
  int x = screen.x;
  int y = screen.y;
  std::array<platform::CHAR_INFO, kStagingCells> staging;

  while (count > 0) {
    // A scroll held back by the last write happens only now. Because y stayed on the last row, the
    // run then lands on the fresh blank row.
    if (state.scrollPending) {
      state.scrollPending = 0;
      ScrollScreenUp();
    }
    // Also cut at the staging area, so that rows wider than it are written in several runs.
    const int run = static_cast<int>(
        std::min<std::size_t>({count, static_cast<std::size_t>(std::max(screen.width - x, 0)),
                               staging.size()}));
    if (run == 0) break;  // no screen to write on: the size query failed
    for (int i = 0; i < run; ++i) {
      staging[static_cast<std::size_t>(i)].Char.AsciiChar = static_cast<char>(bytes[i]);
      staging[static_cast<std::size_t>(i)].Attributes = attribute;
    }
    platform::SMALL_RECT region{static_cast<platform::SHORT>(x), static_cast<platform::SHORT>(y),
                                static_cast<platform::SHORT>(x + run - 1),
                                static_cast<platform::SHORT>(y)};
    ScreenHost().WriteConsoleOutputA(state.screenHandle, staging.data(), Coord(run, 1), Coord(0, 0),
                                     &region);
    bytes += run;
    count -= static_cast<std::size_t>(run);
    x += run;
    // For example, with width 80, the cursor at x 75 and 10 bytes: the first run fills columns 75
    // to 79, x wraps to 0 on the next row, and a second run writes the other 5.
    if (x >= screen.width) {
      x = 0;
      // On the last row, y is not advanced; the flag stands in for the row that would follow.
      if (y + 1 >= screen.height) {
        state.scrollPending = 0xFF;  // the last row's wrap scrolls only when more output comes
      } else {
        ++y;
      }
    }
  }
  // After a wrap on the last row, the cursor waits at column 0 of that same row until the pending
  // scroll is done.
  ScreenHost().SetConsoleCursorPosition(state.screenHandle, Coord(x, y));
}

void PrintText(std::string_view text) {
  if (text.empty()) return;
  // The bytes are read unsigned so that characters from 128 upwards pass through untouched.
  WriteCells(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void PrintChar(std::uint8_t character) { WriteCells(&character, 1); }

void PrintNewLine() {
  const ScreenGeometry screen = QueryScreen();
  // screen.y is 0-based while Locate takes 1-based rows, hence the +2: cursor index 3 (row 4)
  // moves to row 5.
  if (screen.y + 1 < screen.height) {
    Locate(screen.y + 2, 1);
    return;
  }
  ScreenState& state = Screen();
  // A full last row has already wrapped in effect, so its pending scroll runs first and the
  // newline then scrolls once more.
  if (state.scrollPending) {
    state.scrollPending = 0;
    ScrollScreenUp();
  }
  ScrollScreenUp();
  Locate(screen.height, 1);
}

// ---- Cursor position and colours ----------------------------------------------------------------

void Locate(std::int32_t row, std::int32_t column) {
  const ScreenGeometry screen = QueryScreen();
  // Each axis is checked on its own: Locate(0, 5) keeps the row and moves to column 5.
  const int x = column >= 1 && column <= screen.width ? column - 1 : screen.x;
  const int y = row >= 1 && row <= screen.height ? row - 1 : screen.y;
  ScreenHost().SetConsoleCursorPosition(Screen().screenHandle, Coord(x, y));
  Screen().scrollPending = 0;
}

std::int32_t CursorRow() { return QueryScreen().y + 1; }

void SetColor(std::int32_t foreground, std::int32_t background, std::int32_t fillCount) {
  ScreenState& state = Screen();
  // Unsigned tests, so that a negative colour keeps the current one too.
  if (static_cast<std::uint32_t>(foreground) >= 16) foreground = state.foreground;
  if (static_cast<std::uint32_t>(background) >= 16) background = state.background;
  state.foreground = foreground;
  state.background = background;
  const platform::WORD attribute = CurrentAttribute();
  // The console's own attribute is set too, not only the cells filled here.
  ScreenHost().SetConsoleTextAttribute(state.screenHandle, attribute);
  const ScreenGeometry screen = QueryScreen();
  // A negative count recolours nothing, rather than the rest of the buffer.
  const auto cells = static_cast<platform::DWORD>(std::max(fillCount, 0));
  platform::DWORD written = 0;
  ScreenHost().FillConsoleOutputAttribute(state.screenHandle, attribute, cells,
                                          Coord(screen.x, screen.y), &written);
}

void ClearScreen() {
  // The cursor is hidden only for the clear; RestoreCursor at the end undoes this only if hiding
  // changed anything.
  HideCursorTemporarily();
  ScreenState& state = Screen();
  const ScreenGeometry screen = QueryScreen();
  // Negative sizes from a failed query are clamped to 0, which gives a count of no cells.
  const auto cells = static_cast<platform::DWORD>(std::max(screen.width, 0) *
                                                  std::max(screen.height, 0));
  platform::DWORD written = 0;
  ScreenHost().FillConsoleOutputCharacterA(state.screenHandle, static_cast<char>(kBlank), cells,
                                           Coord(0, 0), &written);
  ScreenHost().FillConsoleOutputAttribute(state.screenHandle, CurrentAttribute(), cells,
                                          Coord(0, 0), &written);
  Locate(1, 1);
  constexpr std::uint8_t kFourBlanks[] = {kBlank, kBlank, kBlank, kBlank};
  // Sixty-four blanks go through the cell writer from the top-left corner, wrapping to the
  // following rows on a screen narrower than that. The second Locate returns the cursor to the
  // corner and clears any scroll the writes left pending.
  for (int i = 0; i < 16; ++i) WriteCells(kFourBlanks, sizeof kFourBlanks);
  Locate(1, 1);
  RestoreCursor();
}

// ---- Cursor shape -------------------------------------------------------------------------------

void ApplyCursorShape() {
  const ScreenState& state = Screen();
  HandCursorToConsole(state.screenHandle, state.cursorSize, state.cursorVisible != 0);
}

void SetCursorVisible(std::int32_t mode) {
  ScreenState& state = Screen();
  // For example, 5 becomes 10, 150 becomes 99 and 50 stays. A negative mode keeps the stored size.
  if (mode > 0) state.cursorSize = std::clamp(mode, kSmallestCursor, kLargestCursor);
  state.cursorVisible = mode != 0 ? 1 : 0;
  ApplyCursorShape();
}

void HideCursorTemporarily() {
  ScreenState& state = Screen();
  // An already hidden cursor needs nothing undone, so no restore is marked.
  if (!state.cursorVisible) return;
  HandCursorToConsole(state.screenHandle, state.cursorSize, false);
  state.cursorRestorePending = 1;
}

void ShowCursorTemporarily() {
  ScreenState& state = Screen();
  if (state.cursorVisible) return;
  HandCursorToConsole(state.screenHandle, state.cursorSize, true);
  state.cursorRestorePending = 1;
}

void RestoreCursor() {
  ScreenState& state = Screen();
  if (!state.cursorRestorePending) return;
  // The stored shape is reapplied rather than toggled, so this undoes whichever temporary change
  // was made.
  ApplyCursorShape();
  state.cursorRestorePending = 0;
}

}  // namespace mirvane::console
