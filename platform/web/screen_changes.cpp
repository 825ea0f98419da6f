/*
 * Works out what the page must redraw and announce after the screen buffer changes. DrawnScreen
 * keeps its own copy of the cells and cursor last handed out and reports only rows and cursor
 * states that differ. It updates that copy as it goes, so each change is reported once. Announcer
 * keeps each row's glyph text as last announced, plus the cursor row. It gives the text of changed
 * rows only when the cursor leaves its row or a row other than the cursor's changes.
 */
#include "platform/web/screen_changes.h"

#include "platform/emulated/screen_text.h"

namespace mirvane::platform::web {

std::vector<int> DrawnScreen::TakeChangedRows(const emulated::ScreenBuffer& buffer) {
  const bool resized = buffer.Columns() != columns_ || buffer.Rows() != rows_;
  if (resized) {
    columns_ = buffer.Columns();
    rows_ = buffer.Rows();
    // After a resize the copy is reset and every row is reported, even rows whose cells equal the
    // default Cell.
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), emulated::Cell{});
  }
  std::vector<int> changed;
  for (int row = 0; row < rows_; ++row) {
    bool rowChanged = resized;
    for (int column = 0; column < columns_; ++column) {
      emulated::Cell& drawn = cells_[static_cast<std::size_t>(row * columns_ + column)];
      if (drawn == buffer.At(column, row)) continue;
      drawn = buffer.At(column, row);
      rowChanged = true;
    }
    if (rowChanged) changed.push_back(row);
  }
  return changed;
}

std::optional<CursorShape> DrawnScreen::TakeCursorChange(const emulated::ScreenBuffer& buffer) {
  const CONSOLE_CURSOR_INFO info = buffer.CursorInfo();
  const CursorShape now{buffer.CursorPosition(), info.dwSize, info.bVisible != FALSE};
  // Position, size and visibility are compared together, and a change in any of them reports the
  // whole shape.
  if (cursor_ == now) return std::nullopt;
  cursor_ = now;
  return now;
}

std::string RowGlyphs(const emulated::ScreenBuffer& buffer, int row) {
  return emulated::RowText(buffer, row, buffer.Columns(), true);
}

std::optional<std::string> Announcer::TakeAnnouncement(const emulated::ScreenBuffer& buffer) {
  announced_.resize(static_cast<std::size_t>(buffer.Rows()));
  const int cursorRow = buffer.CursorPosition().Y;
  std::vector<int> changed;
  bool otherRowChanged = false;
  for (int row = 0; row < buffer.Rows(); ++row) {
    if (RowGlyphs(buffer, row) == announced_[static_cast<std::size_t>(row)]) continue;
    changed.push_back(row);
    if (row != cursorRow) otherRowChanged = true;
  }
  // Changes on the cursor's row alone, such as typing, are held back. announced_ is not updated
  // then, so those changes are included once the cursor moves or another row changes.
  if (cursorRow == cursorRow_ && !otherRowChanged) return std::nullopt;
  cursorRow_ = cursorRow;
  std::string announcement;
  for (const int row : changed) {
    std::string text = RowGlyphs(buffer, row);
    announced_[static_cast<std::size_t>(row)] = text;
    const auto first = text.find_first_not_of(' ');
    // Blank rows are remembered but not spoken; other rows lose their leading blanks and are
    // joined by newlines. The result is empty when only the cursor row moved.
    if (first == std::string::npos) continue;
    if (!announcement.empty()) announcement += '\n';
    announcement += text.substr(first);
  }
  return announcement;
}

}  // namespace mirvane::platform::web
