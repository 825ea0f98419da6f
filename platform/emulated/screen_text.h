// The screen buffer as text, for a host that shows the final screen in a file, a pipe or a page:
// each cell's glyph (code_page.h), rows without their trailing blanks.
#pragma once

#include <string>

#include "platform/emulated/screen_buffer.h"

namespace mirvane::platform::emulated {

// The glyphs of row's cells before column end, up to the last one that is not blank (a space or a
// NUL, which shows as one).
std::string RowText(const ScreenBuffer& buffer, int row, int end, bool utf8);

// The rows, each ended by a line end, without the blank rows below the last one written.
std::string ScreenText(const ScreenBuffer& buffer, bool utf8);

}  // namespace mirvane::platform::emulated
