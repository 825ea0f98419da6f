// Plain-stream mode, the host without a usable terminal: keys come from standard input, nothing is
// drawn while the program runs, and the screen is printed as text when it ends.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_session.h"
#include "platform/terminal/glyphs.h"

namespace mirvane::platform::posix {
namespace {

bool IsBlank(const emulated::Cell& cell) { return cell.character == ' ' || cell.character == 0; }

// A row's glyphs up to its last one that is not blank.
std::string RowText(const emulated::ScreenBuffer& buffer, int row, bool utf8) {
  int end = buffer.Columns();
  while (end > 0 && IsBlank(buffer.At(end - 1, row))) --end;
  std::string text;
  for (int column = 0; column < end; ++column) {
    terminal::AppendGlyph(text, buffer.At(column, row).character, utf8);
  }
  return text;
}

}  // namespace

// The screen's rows on standard output, without the blank rows below the last one written.
void TerminalConsole::PrintPlainScreen() const {
  std::vector<std::string> rows;
  for (int row = 0; row < buffer_.Rows(); ++row) rows.push_back(RowText(buffer_, row, utf8_));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string all;
  for (const std::string& row : rows) all += row + '\n';
  WriteAll(STDOUT_FILENO, all);
}

// A message box as a line on standard error: "caption: text".
void TerminalConsole::PrintMessageLine(std::string_view text, std::string_view caption) const {
  const std::string line =
      terminal::GlyphText(caption, utf8_) + ": " + terminal::GlyphText(text, utf8_) + "\n";
  WriteAll(STDERR_FILENO, line);
}

}  // namespace mirvane::platform::posix
