// What the console-window library and the bell do to the terminal: the title, the console's size,
// the bell and the message box drawn over the screen.
#include <string>

#include "platform/emulated/ole_strings.h"
#include "platform/posix/terminal_host.h"
#include "platform/posix/terminal_session.h"
#include "platform/terminal/glyphs.h"

namespace mirvane::platform::terminal {
namespace {

bool DismissesBox(const Decoded& decoded) {
  const std::uint8_t character = decoded.key.character;
  return decoded.status == DecodeStatus::Key &&
         (character == 13 || character == ' ' || character == 27);
}

}  // namespace

BOOL TerminalHost::MessageBeep(UINT) {
  if (!plain_) out_ += '\a';
  return TRUE;
}

BSTR TerminalHost::ConsoleTitle(BSTR title) {
  const std::string previous = title_;
  if (!plain_) {
    title_ = GlyphText(emulated::OleStringBytes(title), utf8_);
    if (!TitlePushed()) out_ += "\x1b[22;2t";  // so the old title comes back at the end
    NoteTitlePushed();
    out_ += "\x1b]2;" + title_ + "\x07";
  }
  return SysAllocStringByteLen(previous.data(), static_cast<UINT>(previous.size()));
}

std::int32_t TerminalHost::Console80x(std::int32_t rows) {
  if (rows < 1 || rows > 0x7FFF) return 0;
  buffer_.Resize(80, rows);
  Changed();
  return 1;
}

std::int32_t TerminalHost::ConsoleMessageBox(BSTR text, std::int32_t, BSTR caption, std::int32_t,
                                             std::int32_t) {
  if (plain_) {
    PrintMessageLine(text, caption);
  } else {
    ShowMessageBox(text, caption);
  }
  return 1;
}

void TerminalHost::ShowMessageBox(BSTR text, BSTR caption) {
  // Keys typed before the box showed stay for the console; the box takes only later ones.
  while (ReadAvailable(0)) {
  }
  if (inputEnded_) InputEnded();
  box_ = BoxShown{std::string(emulated::OleStringBytes(text)),
                  std::string(emulated::OleStringBytes(caption))};
  dirty_ = true;
  Flush();
  WaitForBoxDismissal();
  box_.reset();
  dirty_ = true;
  Flush();
}

// Reads keys of its own until Enter, Space or Esc; the box is drawn anew after a resize or a stop.
void TerminalHost::WaitForBoxDismissal() {
  KeyStream keys(utf8_);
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
      const Decoded decoded = keys.Next();
      if (decoded.status == DecodeStatus::NeedMore) break;
      dismissed = DismissesBox(decoded);
    }
  }
}

}  // namespace mirvane::platform::terminal
