// What of the screen buffer the page must be told: the rows and the cursor changed since they were
// last drawn, and, for the live region a screen reader follows, the rows changed since the last
// announcement, announced when the cursor comes to a new row or rows other than its own changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/emulated/screen_buffer.h"
#include "platform/win32_records.h"

namespace mirvane::platform::web {

struct CursorShape {
  COORD position;
  DWORD size = 0;
  bool visible = false;

  friend bool operator==(const CursorShape& a, const CursorShape& b) {
    return a.position.X == b.position.X && a.position.Y == b.position.Y && a.size == b.size &&
           a.visible == b.visible;
  }
};

// The screen as last drawn on the page.
class DrawnScreen {
 public:
  // The rows (0-based) of buffer that differ from those last drawn, all of them the first time and
  // after a resize; they count as drawn from then on.
  std::vector<int> TakeChangedRows(const emulated::ScreenBuffer& buffer);
  // The cursor, when it differs from the one last drawn.
  std::optional<CursorShape> TakeCursorChange(const emulated::ScreenBuffer& buffer);

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<emulated::Cell> cells_;
  std::optional<CursorShape> cursor_;
};

// A row's glyphs as UTF-8, without its trailing blanks.
std::string RowGlyphs(const emulated::ScreenBuffer& buffer, int row);

// The announcements of a screen reader's live region.
class Announcer {
 public:
  // At a wait: the rows to announce (their text, the blank ones left out, one per line), when the
  // cursor has come to a new row or rows other than its own have changed since the last
  // announcement; nothing otherwise (the echo of typing is the screen reader's own to speak).
  std::optional<std::string> TakeAnnouncement(const emulated::ScreenBuffer& buffer);

 private:
  std::vector<std::string> announced_;
  int cursorRow_ = -1;
};

}  // namespace mirvane::platform::web
