/*
 * Turns the screen buffer into text row by row, dropping blank cells (spaces or NULs) at the end
 * of each row and empty rows at the bottom. Each kept cell is rendered by AppendGlyph, which
 * receives the utf8 flag.
 */
#include "platform/emulated/screen_text.h"

#include <vector>

#include "platform/emulated/code_page.h"

namespace mirvane::platform::emulated {
namespace {

bool IsBlank(const Cell& cell) { return cell.character == ' ' || cell.character == 0; }

}  // namespace

std::string RowText(const ScreenBuffer& buffer, int row, int end, bool utf8) {
  while (end > 0 && IsBlank(buffer.At(end - 1, row))) --end;
  // Blanks before the last non-blank cell are kept, so inner spacing survives.
  std::string text;
  for (int column = 0; column < end; ++column) {
    AppendGlyph(text, buffer.At(column, row).character, utf8);
  }
  return text;
}

std::string ScreenText(const ScreenBuffer& buffer, bool utf8) {
  std::vector<std::string> rows;
  for (int row = 0; row < buffer.Rows(); ++row) {
    rows.push_back(RowText(buffer, row, buffer.Columns(), utf8));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  // Only trailing empty rows are dropped; an empty row between written rows stays as a bare line
  // end.
  std::string all;
  for (const std::string& row : rows) all += row + '\n';
  return all;
}

}  // namespace mirvane::platform::emulated
