// The console's start-up, its drawing on the terminal, the message box and the end.
#include "platform/posix/terminal_console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/emulated/code_page.h"
#include "platform/posix/descriptors.h"
#include "platform/posix/terminal_session.h"
#include "platform/terminal/capabilities.h"

namespace mirvane::platform::posix {
namespace {

using terminal::CursorShape;

// The console's output is staged in runs of at most 255 cells.
constexpr int kWidestBuffer = 255;
constexpr int kTallestBuffer = 0x7FFF;

// Whether fd is the very terminal standard input is.
bool IsInputTerminal(int fd) {
  struct stat terminal {};
  struct stat other {};
  return ::isatty(fd) && ::fstat(STDIN_FILENO, &terminal) == 0 && ::fstat(fd, &other) == 0 &&
         terminal.st_rdev == other.st_rdev;
}

// Where the terminal on standard input is written to: standard output when it is that terminal,
// else standard error, else the terminal opened again as /dev/tty, when it is the process's
// controlling terminal; -1 for none.
int TerminalOutput() {
  if (IsInputTerminal(STDOUT_FILENO)) return STDOUT_FILENO;
  if (IsInputTerminal(STDERR_FILENO)) return STDERR_FILENO;
  if (::tcgetsid(STDIN_FILENO) != ::getsid(0)) return -1;
  return MoveAboveStandardStreams(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
}

// A console cursor fills a percentage of its cell; a terminal has an underline or a block, where
// it can be told.
CursorShape ShapeOf(const CONSOLE_CURSOR_INFO& info, bool shapes) {
  if (!shapes) return CursorShape::TerminalDefault;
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
  lines_ = terminal::LineStream(utf8_);
  const int output = ::isatty(STDIN_FILENO) ? TerminalOutput() : -1;
  if (output < 0 || !SaveTerminal(STDIN_FILENO, output)) {
    StartPlainStream();
    return;
  }
  reportToStandardOutput_ = output != STDOUT_FILENO;
  const char* term = std::getenv("TERM");
  if (terminal::TermIsPlain(term)) {
    mode_ = Mode::Lines;
    reportToStandardOutput_ = true;  // nothing else shows the final screen
    StartSession(SessionSettings::Lines);
    return;
  }
  StartScreen(term);
}

void TerminalConsole::StartPlainStream() {
  mode_ = Mode::PlainStream;
  reportToStandardOutput_ = true;
}

void TerminalConsole::StartScreen(const char* term) {
  mode_ = Mode::Screen;
  keys_ = terminal::KeyStream(utf8_);
  const auto entry = terminal::ReadTerminfoEntry(term);
  const std::span<const std::uint8_t> entryBytes =
      entry ? std::span<const std::uint8_t>(*entry) : std::span<const std::uint8_t>();
  colours_ = terminal::ColourModeFor(std::getenv("NO_COLOR"), std::getenv("COLORTERM"), term,
                                     entry ? terminal::TerminfoColours(*entry) : std::nullopt,
                                     entry.has_value());
  features_ = terminal::FeaturesFor(term, entryBytes);
  renderer_ = std::make_unique<terminal::Renderer>(colours_, utf8_);
  StartSession(SessionSettings::Raw);

  UpdateTerminalSize();
  buffer_ = emulated::ScreenBuffer(std::min(terminalColumns_, kWidestBuffer),
                                   std::min(terminalRows_, kTallestBuffer));
}

bool TerminalConsole::ShowsOn(int fd) const {
  return mode_ != Mode::PlainStream && ScreenFd() == fd;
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
  if (mode_ != Mode::Screen || !HoldTerminal()) return;  // nothing drawn until it is ours
  const bool resized = TakeResize();
  const bool continued = TakeContinue();
  if (resized || continued) {
    // After a stop the terminal may have been resized meanwhile, and others have drawn on it.
    UpdateTerminalSize();
    renderer_->Forget();
    dirty_ = true;
  }
  if (continued && !title_.empty()) SendTitle();
  if (dirty_) Draw();
  if (!out_.empty()) {
    WriteAll(ScreenFd(), out_);  // a terminal that cannot be written to is gone: nothing to do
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
                             ShapeOf(buffer_.CursorInfo(), features_.cursorShape));
  if (box_) {
    terminal::DrawMessageBox(frame, buffer_.Columns() - originColumn_,
                             buffer_.Rows() - originRow_, box_->text, box_->caption,
                             terminal::BoxColoursFor(colours_));
  }
  renderer_->Render(frame, out_);
  dirty_ = false;
  NoteDrawn(renderer_->ColoursSent(), renderer_->ShapeSent(),
            std::min(terminalRows_, buffer_.Rows() - originRow_), terminalRows_);
}

void TerminalConsole::Bell() {
  if (mode_ == Mode::Screen) out_ += '\a';
}

// The title, saved first where the terminal keeps a stack of them, so its own comes back at the
// end.
void TerminalConsole::SendTitle() {
  if (features_.titleStack && !TitlePushed()) {
    out_ += "\x1b[22;2t";
    NoteTitlePushed();
  }
  out_ += "\x1b]2;" + title_ + "\x07";
}

std::string TerminalConsole::ReplaceTitle(std::string_view title) {
  std::string previous = title_;
  if (mode_ == Mode::Screen && features_.title) {
    title_ = emulated::GlyphText(title, utf8_);
    SendTitle();
  }
  return previous;
}

void TerminalConsole::ShowMessageBox(std::string_view text, std::string_view caption) {
  if (mode_ != Mode::Screen) {
    if (!WriteAll(STDERR_FILENO, MessageLine(text))) FailedToWriteError();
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

void TerminalConsole::End(UINT code) { Finish(static_cast<int>(code), ""); }

}  // namespace mirvane::platform::posix
