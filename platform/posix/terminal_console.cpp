// The console's start-up, its drawing on the terminal, the message box and the end.
#include "platform/posix/terminal_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/posix/terminal_session.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/glyphs.h"

namespace mirvane::platform::posix {
namespace {

using terminal::ColourMode;
using terminal::CursorShape;

// The console's output is staged in runs of at most 255 cells.
constexpr int kWidestBuffer = 255;
constexpr int kTallestBuffer = 0x7FFF;

// The terminal the host can draw on: /dev/tty, unless TERM says there is no screen; -1 for none.
int OpenTerminal(const char* term) {
  if (terminal::TermIsPlain(term)) return -1;
  return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

// Where the screen goes: standard output when it is a terminal, else standard error; -1 for
// neither.
int ScreenDescriptor() {
  if (::isatty(STDOUT_FILENO)) return STDOUT_FILENO;
  if (::isatty(STDERR_FILENO)) return STDERR_FILENO;
  return -1;
}

ColourMode ColoursOf(const char* term) {
  const auto entry = terminal::ReadTerminfoEntry(term);
  return terminal::ColourModeFor(std::getenv("NO_COLOR"), std::getenv("COLORTERM"), term,
                                 entry ? terminal::TerminfoColours(*entry) : std::nullopt,
                                 entry.has_value());
}

// A console cursor fills a percentage of its cell; a terminal has an underline or a block.
CursorShape ShapeOf(const CONSOLE_CURSOR_INFO& info) {
  return info.dwSize <= 50 ? CursorShape::Underline : CursorShape::Block;
}

bool DismissesBox(const terminal::Decoded& decoded) {
  const std::uint8_t character = decoded.key.character;
  return decoded.status == terminal::DecodeStatus::Key &&
         (character == 13 || character == ' ' || character == 27);
}

}  // namespace

TerminalConsole& Terminal() {
  static TerminalConsole console;
  return console;
}

TerminalConsole::TerminalConsole() {
  utf8_ = terminal::LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                 std::getenv("LANG"));
  keys_ = terminal::KeyStream(utf8_);
  const char* term = std::getenv("TERM");
  const int tty = OpenTerminal(term);
  const int screenFd = ScreenDescriptor();
  if (tty < 0 || screenFd < 0 || !SaveTerminal(tty, screenFd)) {
    if (tty >= 0) ::close(tty);
    plain_ = true;
    inputFd_ = STDIN_FILENO;
    return;
  }
  inputFd_ = tty;
  stdinIsConsole_ = ::isatty(STDIN_FILENO) != 0;
  renderer_ = std::make_unique<terminal::Renderer>(ColoursOf(term), utf8_);
  StartSession();

  UpdateTerminalSize();
  buffer_ = emulated::ScreenBuffer(std::min(terminalColumns_, kWidestBuffer),
                                   std::min(terminalRows_, kTallestBuffer));
}

void TerminalConsole::UpdateTerminalSize() {
  const auto size = ReadTerminalSize();
  terminalColumns_ = size.columns;
  terminalRows_ = size.rows;
}

SMALL_RECT TerminalConsole::Window() const {
  const int columns = std::min(terminalColumns_, buffer_.Columns());
  const int rows = std::min(terminalRows_, buffer_.Rows());
  return {static_cast<SHORT>(originColumn_), static_cast<SHORT>(originRow_),
          static_cast<SHORT>(originColumn_ + columns - 1),
          static_cast<SHORT>(originRow_ + rows - 1)};
}

COORD TerminalConsole::TerminalSize() const {
  return {static_cast<SHORT>(std::min(terminalColumns_, 0x7FFF)),
          static_cast<SHORT>(std::min(terminalRows_, 0x7FFF))};
}

void TerminalConsole::Flush() {
  if (plain_) return;
  if (TakeResize()) {
    UpdateTerminalSize();
    renderer_->Forget();
    dirty_ = true;
  }
  if (TakeContinue()) {
    renderer_->Forget();
    dirty_ = true;
    if (!title_.empty()) {
      out_ += "\x1b[22;2t\x1b]2;" + title_ + "\x07";
      NoteTitlePushed();
    }
  }
  if (dirty_) Draw();
  if (!out_.empty()) {
    WriteAll(ScreenFd(), out_);
    out_.clear();
  }
}

// The buffer's part the terminal shows, the message box over it, into the bytes to write.
void TerminalConsole::Draw() {
  const COORD cursor = buffer_.CursorPosition();
  originColumn_ =
      terminal::FollowCursor(originColumn_, cursor.X, buffer_.Columns(), terminalColumns_);
  originRow_ = terminal::FollowCursor(originRow_, cursor.Y, buffer_.Rows(), terminalRows_);
  terminal::Frame frame =
      terminal::ComposeFrame(buffer_, originColumn_, originRow_, terminalColumns_, terminalRows_,
                             ShapeOf(buffer_.CursorInfo()));
  if (box_) {
    terminal::DrawMessageBox(frame, buffer_.Columns() - originColumn_,
                             buffer_.Rows() - originRow_, box_->text, box_->caption);
  }
  renderer_->Render(frame, out_);
  dirty_ = false;
  NoteDrawn(renderer_->ColoursSent(), renderer_->ShapeSent(),
            std::min(terminalRows_, buffer_.Rows() - originRow_), terminalRows_);
}

void TerminalConsole::Bell() {
  if (!plain_) out_ += '\a';
}

std::string TerminalConsole::ReplaceTitle(std::string_view title) {
  std::string previous = title_;
  if (!plain_) {
    title_ = terminal::GlyphText(title, utf8_);
    if (!TitlePushed()) out_ += "\x1b[22;2t";  // so the old title comes back at the end
    NoteTitlePushed();
    out_ += "\x1b]2;" + title_ + "\x07";
  }
  return previous;
}

void TerminalConsole::ShowMessageBox(std::string_view text, std::string_view caption) {
  if (plain_) {
    PrintMessageLine(text, caption);
    return;
  }
  // Keys typed before the box showed stay for the console; the box takes only later ones.
  while (ReadAvailable(0)) {
  }
  if (inputEnded_) InputEnded();
  box_ = BoxShown{std::string(text), std::string(caption)};
  dirty_ = true;
  Flush();
  WaitForBoxDismissal();
  box_.reset();
  dirty_ = true;
  Flush();
}

// Reads keys of its own until Enter, Space or Esc; the box is drawn anew after a resize or a stop.
void TerminalConsole::WaitForBoxDismissal() {
  terminal::KeyStream keys(utf8_);
  bool dismissed = false;
  while (!dismissed) {
    std::string bytes;
    if (ReadInput(bytes, keys.WaitLimitMs(kIdleWaitMs))) keys.Append(bytes);
    if (inputEnded_) InputEnded();
    if (ResizePending() || ContinuePending()) {
      dirty_ = true;
      Flush();
    }
    while (!dismissed) {
      const terminal::Decoded decoded = keys.Next();
      if (decoded.status == terminal::DecodeStatus::NeedMore) break;
      dismissed = DismissesBox(decoded);
    }
  }
}

void TerminalConsole::End(UINT code) {
  MarkEnding();
  Flush();
  RestoreTerminal();
  if (plain_) PrintPlainScreen();
  ::_exit(static_cast<int>(code));
}

}  // namespace mirvane::platform::posix
