// The frame: what a terminal should show of the console, its cells and its cursor, composed from
// the screen buffer as a console window shows it (following the cursor over a larger buffer), with
// the message box drawn over it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/emulated/screen_buffer.h"
#include "platform/terminal/capabilities.h"
#include "platform/win32_records.h"

namespace mirvane::platform::terminal {

// A cell as a terminal shows it. kOutside marks cells beyond the screen buffer: blank in the
// terminal's own colours.
struct FrameCell {
  static constexpr WORD kOutside = 0xFFFF;
  std::uint8_t character = ' ';
  WORD attribute = kOutside;

  friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

enum class CursorShape { TerminalDefault, Underline, Block };

// What the terminal should show: its cells and its cursor.
struct Frame {
  int columns = 0;
  int rows = 0;
  std::vector<FrameCell> cells;
  int cursorColumn = 0;
  int cursorRow = 0;
  bool cursorVisible = true;
  CursorShape cursorShape = CursorShape::TerminalDefault;

  FrameCell& At(int column, int row) {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
  const FrameCell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
};

// The first buffer row (or column) a terminal of `visible` rows shows: 0 when the whole buffer
// fits; otherwise moved from `origin` as little as needed to keep the cursor in sight, as a
// console window follows the cursor over a taller buffer.
int FollowCursor(int origin, int cursor, int bufferLength, int visible);

// The terminal's view of the buffer: the buffer's cells from (originColumn, originRow) on, blank
// cells beyond it, the cursor where it falls, in the given shape.
Frame ComposeFrame(const emulated::ScreenBuffer& buffer, int originColumn, int originRow,
                   int columns, int rows, CursorShape cursorShape);

// The message box's colours: black on light grey with a bright white on blue button. With eight
// colours the bright white screen shows as light grey too, so there the box is black on cyan, to
// stand apart from it.
struct BoxColours {
  WORD box;
  WORD button;
};
BoxColours BoxColoursFor(ColourMode colours);

// Draws a message box over the middle of the frame's top-left columns × rows (the part that shows
// the buffer): caption in its top edge, the text, an OK button; hides the cursor. Clipped to the
// frame.
void DrawMessageBox(Frame& frame, int columns, int rows, std::string_view text,
                    std::string_view caption,
                    BoxColours colours = BoxColoursFor(ColourMode::Sixteen));

}  // namespace mirvane::platform::terminal
