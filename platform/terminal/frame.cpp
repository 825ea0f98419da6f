/*
 * Turns the emulated screen buffer into the frame a terminal shows and draws the message box over
 * it. FollowCursor picks the buffer origin for each axis, and ComposeFrame copies the cells from
 * that origin and places the cursor relative to it. DrawMessageBox then writes over the composed
 * frame in place, so it must run after ComposeFrame. BoxColoursFor picks the box colours for the
 * terminal's colour mode.
 */
#include "platform/terminal/frame.h"

#include <algorithm>

namespace mirvane::platform::terminal {
namespace {

// Box bytes of the code page.
constexpr std::uint8_t kTopLeft = 0xC9;
constexpr std::uint8_t kTopRight = 0xBB;
constexpr std::uint8_t kBottomLeft = 0xC8;
constexpr std::uint8_t kBottomRight = 0xBC;
constexpr std::uint8_t kHorizontal = 0xCD;
constexpr std::uint8_t kVertical = 0xBA;
constexpr WORD kBoxAttribute = 0x70;             // black on light grey
constexpr WORD kEightColourBoxAttribute = 0x30;  // black on cyan
constexpr WORD kButtonAttribute = 0x1F;          // bright white on blue

}  // namespace

int FollowCursor(int origin, int cursor, int bufferLength, int visible) {
  // Otherwise the origin moves only as far as the cursor needs. For example, origin 0, cursor 30,
  // length 50 and visible 25 give 30 - 25 + 1 = 6, and the clamp to 0..25 keeps 6.
  if (visible >= bufferLength) return 0;
  if (cursor < origin) origin = cursor;
  if (cursor >= origin + visible) origin = cursor - visible + 1;
  return std::clamp(origin, 0, bufferLength - visible);
}

Frame ComposeFrame(const emulated::ScreenBuffer& buffer, int originColumn, int originRow,
                   int columns, int rows, CursorShape cursorShape) {
  Frame frame;
  frame.columns = columns;
  frame.rows = rows;
  // Every cell starts as a kOutside blank, so the breaks at the buffer's edge leave the rest blank
  // in the terminal's colours.
  frame.cells.assign(static_cast<std::size_t>(columns * rows), FrameCell{});
  for (int row = 0; row < rows; ++row) {
    const int bufferRow = originRow + row;
    if (bufferRow >= buffer.Rows()) break;
    for (int column = 0; column < columns; ++column) {
      const int bufferColumn = originColumn + column;
      if (bufferColumn >= buffer.Columns()) break;
      const emulated::Cell& cell = buffer.At(bufferColumn, bufferRow);
      // Masking to the low byte keeps the attribute at 0xFF or below, so a buffer cell can never
      // equal kOutside.
      frame.At(column, row) = {cell.character, static_cast<WORD>(cell.attribute & 0xFF)};
    }
  }
  const COORD cursor = buffer.CursorPosition();
  // The cursor is made relative to the origin and may fall outside the frame; inView covers that
  // case.
  frame.cursorColumn = cursor.X - originColumn;
  frame.cursorRow = cursor.Y - originRow;
  const bool inView = frame.cursorColumn >= 0 && frame.cursorColumn < columns &&
                      frame.cursorRow >= 0 && frame.cursorRow < rows;
  frame.cursorVisible = inView && buffer.CursorInfo().bVisible != FALSE;
  frame.cursorShape = cursorShape;
  return frame;
}

BoxColours BoxColoursFor(ColourMode colours) {
  return {colours == ColourMode::Eight ? kEightColourBoxAttribute : kBoxAttribute,
          kButtonAttribute};
}

void DrawMessageBox(Frame& frame, int columns, int rows, std::string_view text,
                    std::string_view caption, BoxColours colours) {
  constexpr std::string_view kButton = "< OK >";
  // For example, text of 9 bytes, a 5-byte caption and the 6-byte button give max(13, 9, 10) = 13,
  // so the width is 15.
  const int inner = static_cast<int>(std::max({text.size() + 4, caption.size() + 4,
                                               kButton.size() + 4}));
  const int width = inner + 2;
  const int height = 7;
  // The clamp at 0 makes a box wider than the area start at its left edge, and put clips whatever
  // overflows.
  const int left = std::max(0, (std::min(columns, frame.columns) - width) / 2);
  const int top = std::max(0, (std::min(rows, frame.rows) - height) / 2);
  auto put = [&frame](int column, int row, std::uint8_t character, WORD attribute) {
    if (column < 0 || row < 0 || column >= frame.columns || row >= frame.rows) return;
    frame.At(column, row) = {character, attribute};
  };
  auto putText = [&put](int column, int row, std::string_view bytes, WORD attribute) {
    for (const char byte : bytes) put(column++, row, static_cast<std::uint8_t>(byte), attribute);
  };
  for (int row = 0; row < height; ++row) {
    const bool edge = row == 0 || row == height - 1;
    for (int column = 0; column < width; ++column) {
      std::uint8_t character = ' ';
      if (column == 0 || column == width - 1) {
        character = row == 0 ? (column == 0 ? kTopLeft : kTopRight)
                    : row == height - 1 ? (column == 0 ? kBottomLeft : kBottomRight)
                                        : kVertical;
      } else if (edge) {
        character = kHorizontal;
      }
      put(left + column, top + row, character, colours.box);
    }
  }
  // The caption overwrites the top border from column 2, the text goes on row 2 and the button is
  // centred on row 4.
  putText(left + 2, top, caption, colours.box);
  putText(left + 3, top + 2, text, colours.box);
  putText(left + (width - static_cast<int>(kButton.size())) / 2, top + 4, kButton,
          colours.button);
  frame.cursorVisible = false;
}

}  // namespace mirvane::platform::terminal
