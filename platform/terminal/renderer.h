// The renderer: the bytes (ECMA-48 sequences and glyphs) that bring a terminal from the frame it
// shows to the next one.
#pragma once

#include <string>

#include "platform/terminal/capabilities.h"
#include "platform/terminal/frame.h"

namespace mirvane::platform::terminal {

// Brings a terminal from what it shows to a new frame with as few bytes as it can: only cells
// that differ, colour changes only where the colour changes, the shortest cursor moves.
class Renderer {
 public:
  Renderer(ColourMode colours, bool utf8) : colours_(colours), utf8_(utf8) {}

  // Appends to out the bytes that make the terminal show frame. The first frame, one of another
  // size, and the first after Forget(), start from a cleared terminal.
  void Render(const Frame& frame, std::string& out);
  // The terminal's content, colours and cursor are unknown (resized, or back from a stop).
  void Forget() {
    known_ = false;
    penKnown_ = false;
    cursorStateKnown_ = false;
  }
  // Whether any colour sequence has been sent, so a reset is owed at the end.
  bool ColoursSent() const { return coloursSent_; }
  // Whether the cursor shape was ever changed from the terminal's default.
  bool ShapeSent() const { return shapeSent_; }

 private:
  struct Pen {
    int foreground = -1;  // -1: the terminal's own colour
    int background = -1;
    bool bold = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };

  void ClearTerminal(const Frame& frame, std::string& out);
  void DrawRow(const Frame& frame, int row, std::string& out);
  void MoveTo(int column, int row, std::string& out);
  void UsePen(const Pen& pen, std::string& out);
  void PlaceCursor(const Frame& frame, std::string& out);
  Pen PenFor(WORD attribute) const;

  ColourMode colours_;
  bool utf8_;
  bool known_ = false;
  Frame shown_;
  Pen pen_;
  bool penKnown_ = false;
  // The terminal's cursor; unknown after the last column is written (the deferred wrap) or after a
  // glyph whose width the terminal may judge otherwise.
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  bool cursorKnown_ = false;
  bool cursorShown_ = true;
  CursorShape shape_ = CursorShape::TerminalDefault;
  bool cursorStateKnown_ = true;  // visibility and shape as recorded above
  bool coloursSent_ = false;
  bool shapeSent_ = false;
};

}  // namespace mirvane::platform::terminal
