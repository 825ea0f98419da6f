/*
 * Keeps in shown_ a copy of what the terminal is taken to show, with the pen, cursor position,
 * visibility and shape last sent, and turns each new Frame into only the bytes that differ from
 * it. Render clears when that copy is unknown or the size changed, DrawRow writes the changed runs
 * of each row, and UsePen and MoveTo send bytes only when the recorded state differs, choosing the
 * shorter form. PlaceCursor comes last, after drawing has moved the cursor.
 */
#include "platform/terminal/renderer.h"

#include <charconv>

#include "platform/emulated/code_page.h"

namespace mirvane::platform::terminal {
namespace {

// Unchanged cells between two changes are written again, rather than skipped with a cursor move,
// when there are at most this many (a move costs three or four bytes).
constexpr int kRewriteGap = 3;

void AppendNumber(std::string& out, int value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// Console colour bits are blue 1, green 2, red 4; ANSI numbers them red 1, green 2, blue 4.
int AnsiColour(int consoleColour) {
  // Swaps bits 0 and 2 and keeps bit 1: console 6 (red and green) gives ANSI 3, console 1 gives 4.
  return ((consoleColour & 4) >> 2) | (consoleColour & 2) | ((consoleColour & 1) << 2);
}

// A cursor move: CSI n final, with n left out when it is 1.
void AppendMove(std::string& out, int count, char final) {
  out += "\x1b[";
  if (count != 1) AppendNumber(out, count);
  out += final;
}

// CUP to a 0-based cell, leaving out what defaults to 1.
void AppendPosition(std::string& out, int column, int row) {
  // Row 0, column 0 is just ESC [ H; row 0, column 5 is ESC [ ; 6 H, with the row left out before
  // the semicolon.
  out += "\x1b[";
  if (row != 0) AppendNumber(out, row + 1);
  if (column != 0) {
    out += ';';
    AppendNumber(out, column + 1);
  }
  out += 'H';
}

bool IsAsciiGlyph(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F; }

}  // namespace

Renderer::Pen Renderer::PenFor(WORD attribute) const {
  if (attribute == FrameCell::kOutside || colours_ == ColourMode::None) return {};
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x0F;
  // The bright bit becomes bold, so attribute 0x1E gives foreground 6, background 1 and bold.
  if (colours_ == ColourMode::Eight) {
    return {foreground & 7, background & 7, (foreground & 8) != 0};
  }
  return {foreground, background, false};
}

void Renderer::UsePen(const Pen& pen, std::string& out) {
  if (penKnown_ && pen == pen_) return;
  if (colours_ == ColourMode::None) {
    pen_ = pen;
    penKnown_ = true;
    return;
  }
  std::string parameters;
  auto add = [&parameters](int number) {
    if (!parameters.empty()) parameters += ';';
    AppendNumber(parameters, number);
  };
  const bool toDefault = pen.foreground < 0;
  // An unknown pen, or a return to the default colours, starts with reset 0 and treats pen_ as
  // default, so only what differs from the default is added: from an unknown pen to {14, 1, no
  // bold} with sixteen colours this sends ESC [ 0;93;44 m.
  if (!penKnown_ || toDefault) {
    add(0);
    pen_ = {};
  }
  if (!toDefault) {
    if (pen_.bold != pen.bold) add(pen.bold ? 1 : 22);
    if (pen_.foreground != pen.foreground) {
      add(pen.foreground < 8 ? 30 + AnsiColour(pen.foreground) : 90 + AnsiColour(pen.foreground & 7));
    }
    if (pen_.background != pen.background) {
      add(pen.background < 8 ? 40 + AnsiColour(pen.background)
                             : 100 + AnsiColour(pen.background & 7));
    }
  }
  out += "\x1b[";
  out += parameters;
  out += 'm';
  pen_ = pen;
  penKnown_ = true;
  coloursSent_ = true;
}

void Renderer::MoveTo(int column, int row, std::string& out) {
  if (cursorKnown_ && column == cursorColumn_ && row == cursorRow_) return;
  std::string best;
  AppendPosition(best, column, row);
  // On the same row a relative move may be shorter: from column 10 to 12 on row 4, ESC [ 2 C is
  // four bytes against the seven of ESC [ 5;13 H. On a tie, CUP is kept.
  if (cursorKnown_ && row == cursorRow_) {
    std::string other;
    if (column == 0) {
      other = "\r";
    } else if (column == cursorColumn_ - 1) {
      other = "\b";
    } else if (column > cursorColumn_) {
      AppendMove(other, column - cursorColumn_, 'C');
    } else {
      AppendMove(other, cursorColumn_ - column, 'D');
    }
    if (other.size() < best.size()) best = other;
  }
  out += best;
  cursorColumn_ = column;
  cursorRow_ = row;
  cursorKnown_ = true;
}

void Renderer::ClearTerminal(const Frame& frame, std::string& out) {
  penKnown_ = false;
  UsePen({}, out);
  out += "\x1b[H\x1b[2J";
  cursorColumn_ = 0;
  cursorRow_ = 0;
  cursorKnown_ = true;
  shown_.columns = frame.columns;
  shown_.rows = frame.rows;
  // Every cell becomes a default FrameCell, so the new frame's cells equal to it are taken as
  // already shown on the cleared terminal.
  shown_.cells.assign(frame.cells.size(), FrameCell{});
  known_ = true;
}

void Renderer::DrawRow(const Frame& frame, int row, std::string& out) {
  int column = 0;
  while (column < frame.columns) {
    if (frame.At(column, row) == shown_.At(column, row)) {
      ++column;
      continue;
    }
    MoveTo(column, row, out);
    // Write this change and, through short unchanged gaps, the changes that follow it.
    int last = column;
    // A run reaches at most kRewriteGap + 1 past the last change found: changes at 5 and 9 share
    // one run, while changes at 5 and 10 make two runs.
    for (int next = column; next < frame.columns && next - last <= kRewriteGap + 1; ++next) {
      if (frame.At(next, row) != shown_.At(next, row)) last = next;
    }
    for (; column <= last; ++column) {
      const FrameCell& cell = frame.At(column, row);
      const bool unchanged = cell == shown_.At(column, row);
      // An unchanged cell is rewritten only when it is ASCII and already in the current pen;
      // otherwise the run stops, and the outer loop skips ahead to the next change.
      if (unchanged && (!IsAsciiGlyph(cell.character) || !penKnown_ ||
                        !(PenFor(cell.attribute) == pen_))) {
        break;  // a gap not worth rewriting: move over it instead
      }
      UsePen(PenFor(cell.attribute), out);
      emulated::AppendGlyph(out, cell.character, utf8_);
      shown_.At(column, row) = cell;
      ++cursorColumn_;
      // The last column leaves the cursor in the deferred wrap, and a non-ASCII glyph may take
      // another width, so the position is dropped and MoveTo then uses CUP.
      if (cursorColumn_ >= frame.columns || !IsAsciiGlyph(cell.character)) cursorKnown_ = false;
      if (!cursorKnown_ && column < last) MoveTo(column + 1, row, out);
    }
  }
}

void Renderer::PlaceCursor(const Frame& frame, std::string& out) {
  // After Forget, a shape once sent may no longer hold, so it is sent again; a terminal never
  // given a shape keeps its default.
  const bool shapeUnknown = !cursorStateKnown_ && (shapeSent_ || frame.cursorShape != shape_);
  if (frame.cursorShape != shape_ || shapeUnknown) {
    const char* sequence = frame.cursorShape == CursorShape::Underline ? "\x1b[3 q"
                           : frame.cursorShape == CursorShape::Block   ? "\x1b[1 q"
                                                                       : "\x1b[0 q";
    out += sequence;
    shape_ = frame.cursorShape;
    shapeSent_ = true;
  }
  if (frame.cursorVisible) {
    MoveTo(frame.cursorColumn, frame.cursorRow, out);
    if (!cursorShown_ || !cursorStateKnown_) out += "\x1b[?25h";
  } else if (cursorShown_ || !cursorStateKnown_) {
    out += "\x1b[?25l";
  }
  cursorShown_ = frame.cursorVisible;
  cursorStateKnown_ = true;
}

void Renderer::Render(const Frame& frame, std::string& out) {
  if (!known_ || shown_.columns != frame.columns || shown_.rows != frame.rows) {
    ClearTerminal(frame, out);
  }
  // Rows come before the cursor, since every write moves it.
  for (int row = 0; row < frame.rows; ++row) DrawRow(frame, row, out);
  PlaceCursor(frame, out);
}

}  // namespace mirvane::platform::terminal
