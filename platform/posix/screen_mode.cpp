// The screen mode: the console shown on the terminal, drawn anew from the buffer's changes in one
// write before each wait, with the title, the bell and the message box drawn over the screen; the
// keys read as the terminal sends them.
#include <algorithm>
#include <optional>

#include "platform/emulated/code_page.h"
#include "platform/posix/console_mode.h"
#include "platform/posix/descriptors.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_environment.h"
#include "platform/posix/terminal_session.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/key_stream.h"
#include "platform/terminal/renderer.h"

namespace mirvane::platform::posix {
namespace {

using terminal::CursorShape;

// The console's output is staged in runs of at most 255 cells.
constexpr int kWidestBuffer = 255;
constexpr int kTallestBuffer = 0x7FFF;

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

class ScreenMode final : public ConsoleMode {
 public:
  ScreenMode(TerminalConsole& console, const char* term, bool utf8);

  terminal::KeySource& Keys() override { return keys_; }
  bool ReadsTerminal() const override { return true; }
  std::string InputEndedMessage() const override { return "the terminal can no longer be read"; }

  bool ShowsOn(int fd) const override { return ScreenFd() == fd; }
  bool ReportsToStandardOutput() const override { return ScreenFd() != STDOUT_FILENO; }
  void Changed() override { dirty_ = true; }
  SMALL_RECT Window(const emulated::ScreenBuffer& buffer) const override;
  COORD LargestWindow(const emulated::ScreenBuffer& buffer) const override;
  void Flush() override;
  void Bell() override { out_ += '\a'; }
  std::string ReplaceTitle(std::string_view title) override;
  // Over the screen until Enter, Space or Esc dismisses it.
  void ShowMessageBox(std::string_view text, std::string_view caption) override;

 private:
  struct BoxShown {
    std::string text;
    std::string caption;
  };

  emulated::ScreenBuffer& Buffer() { return console_.Buffer(); }
  void UpdateTerminalSize();
  void Draw();
  void SendTitle();
  void WaitForBoxDismissal();

  TerminalConsole& console_;
  bool utf8_;
  terminal::KeyStream keys_;
  ScreenCapabilities capabilities_;
  terminal::Renderer renderer_;
  int terminalColumns_ = 0;
  int terminalRows_ = 0;
  int originColumn_ = 0;
  int originRow_ = 0;
  bool dirty_ = true;
  std::string out_;
  std::string title_;
  std::optional<BoxShown> box_;
};

ScreenMode::ScreenMode(TerminalConsole& console, const char* term, bool utf8)
    : console_(console),
      utf8_(utf8),
      keys_(utf8),
      capabilities_(ReadScreenCapabilities(term)),
      renderer_(capabilities_.colours, utf8) {
  StartSession(SessionSettings::Raw);
  UpdateTerminalSize();
  Buffer() = emulated::ScreenBuffer(std::min(terminalColumns_, kWidestBuffer),
                                    std::min(terminalRows_, kTallestBuffer));
}

void ScreenMode::UpdateTerminalSize() {
  const auto size = ReadTerminalSize();
  terminalColumns_ = size.columns;
  terminalRows_ = size.rows;
}

SMALL_RECT ScreenMode::Window(const emulated::ScreenBuffer& buffer) const {
  const int columns = std::min(terminalColumns_, buffer.Columns());
  const int rows = std::min(terminalRows_, buffer.Rows());
  return {static_cast<SHORT>(originColumn_), static_cast<SHORT>(originRow_),
          static_cast<SHORT>(originColumn_ + columns - 1),
          static_cast<SHORT>(originRow_ + rows - 1)};
}

COORD ScreenMode::LargestWindow(const emulated::ScreenBuffer&) const {
  return {static_cast<SHORT>(std::min(terminalColumns_, 0x7FFF)),
          static_cast<SHORT>(std::min(terminalRows_, 0x7FFF))};
}

void ScreenMode::Flush() {
  if (!HoldTerminal()) return;  // nothing drawn until it is ours
  const bool resized = TakeResize();
  const bool continued = TakeContinue();
  if (resized || continued) {
    // After a stop the terminal may have been resized meanwhile, and others have drawn on it.
    UpdateTerminalSize();
    renderer_.Forget();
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
void ScreenMode::Draw() {
  const emulated::ScreenBuffer& buffer = Buffer();
  const COORD cursor = buffer.CursorPosition();
  originColumn_ =
      terminal::FollowCursor(originColumn_, cursor.X, buffer.Columns(), terminalColumns_);
  originRow_ = terminal::FollowCursor(originRow_, cursor.Y, buffer.Rows(), terminalRows_);
  terminal::Frame frame =
      terminal::ComposeFrame(buffer, originColumn_, originRow_, terminalColumns_, terminalRows_,
                             ShapeOf(buffer.CursorInfo(), capabilities_.features.cursorShape));
  if (box_) {
    terminal::DrawMessageBox(frame, buffer.Columns() - originColumn_, buffer.Rows() - originRow_,
                             box_->text, box_->caption,
                             terminal::BoxColoursFor(capabilities_.colours));
  }
  renderer_.Render(frame, out_);
  dirty_ = false;
  NoteDrawn(renderer_.ColoursSent(), renderer_.ShapeSent(),
            std::min(terminalRows_, buffer.Rows() - originRow_), terminalRows_);
}

// The title, saved first where the terminal keeps a stack of them, so its own comes back at the
// end.
void ScreenMode::SendTitle() {
  if (capabilities_.features.titleStack && !TitlePushed()) {
    out_ += "\x1b[22;2t";
    NoteTitlePushed();
  }
  out_ += "\x1b]2;" + title_ + "\x07";
}

std::string ScreenMode::ReplaceTitle(std::string_view title) {
  std::string previous = title_;
  if (capabilities_.features.title) {
    title_ = emulated::GlyphText(title, utf8_);
    SendTitle();
  }
  return previous;
}

void ScreenMode::ShowMessageBox(std::string_view text, std::string_view caption) {
  // Keys typed before the box showed stay for the console; the box takes only later ones.
  while (console_.ReadAvailable(0)) {
  }
  if (console_.InputHasEnded()) console_.InputEnded();
  box_ = BoxShown{std::string(text), std::string(caption)};
  dirty_ = true;
  Flush();
  WaitForBoxDismissal();
  box_.reset();
  dirty_ = true;
  Flush();
}

// Reads keys of its own until Enter, Space or Esc; the box is drawn anew after a resize or a stop.
void ScreenMode::WaitForBoxDismissal() {
  terminal::KeyStream keys(utf8_);
  bool dismissed = false;
  while (!dismissed) {
    std::string bytes;
    if (console_.ReadInput(bytes, keys.WaitLimitMs(kIdleWaitMs))) keys.Append(bytes);
    if (console_.InputHasEnded()) console_.InputEnded();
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

}  // namespace

std::unique_ptr<ConsoleMode> MakeScreenMode(TerminalConsole& console, const char* term, bool utf8) {
  return std::make_unique<ScreenMode>(console, term, utf8);
}

}  // namespace mirvane::platform::posix
