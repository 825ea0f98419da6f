// The console of the POSIX host: a Windows console kept in memory (platform/emulated/) and shown on
// the terminal, whose keys become its input records. The terminal is brought up to date with the
// console in one write before each wait for input. Without a usable terminal the console runs as a
// plain stream: keys from standard input, nothing drawn, the final screen printed as text at the
// end. The host's four roles (posix_host.h) share the process's one console.
//
// terminal_console.cpp: start-up, drawing, the message box and the end; terminal_reading.cpp: the
// keys and the waits; plain_stream.cpp: the output of plain-stream mode.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/input_queue.h"
#include "platform/emulated/screen_buffer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_stream.h"
#include "platform/terminal/line_stream.h"
#include "platform/terminal/renderer.h"
#include "platform/win32_records.h"

namespace mirvane::platform::posix {

// The handles the host hands out: distinct values, never dereferenced.
inline const HANDLE kStandardInput = reinterpret_cast<HANDLE>(std::uintptr_t{0x10});
inline const HANDLE kStandardOutput = reinterpret_cast<HANDLE>(std::uintptr_t{0x14});
inline const HANDLE kStandardError = reinterpret_cast<HANDLE>(std::uintptr_t{0x18});
inline const HANDLE kConsoleInput = reinterpret_cast<HANDLE>(std::uintptr_t{0x20});

// The longest a wait with nothing to do blocks before it returns to its caller's loop.
inline constexpr int kIdleWaitMs = 250;

class TerminalConsole {
 public:
  // Takes the terminal into raw mode, or settles for a plain stream.
  TerminalConsole();
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool Plain() const { return plain_; }
  bool IsScreen(HANDLE handle) const {
    return handle == kStandardOutput || handle == kStandardError;
  }
  bool IsInput(HANDLE handle) const {
    return handle == kConsoleInput || (handle == kStandardInput && stdinIsConsole_);
  }

  // ---- The screen ----
  emulated::ScreenBuffer& Buffer() { return buffer_; }
  // The buffer has changed: the next flush draws it.
  void Changed() { dirty_ = true; }
  // The buffer's cells the terminal shows, and the terminal's size in cells.
  SMALL_RECT Window() const;
  COORD TerminalSize() const;
  // The bell, sent with the next flush.
  void Bell();
  // Shows title (in the console's code page) as the terminal's; the one it replaces, as shown.
  std::string ReplaceTitle(std::string_view title);
  // A modal box over the screen until Enter, Space or Esc dismisses it; in plain-stream mode a line
  // on standard error.
  void ShowMessageBox(std::string_view text, std::string_view caption);
  // The one write before a wait: the buffer's changes, and anything queued (bell, title).
  void Flush();

  // ---- The keys ----
  emulated::InputQueue& Queue() { return queue_; }
  // Decodes pending bytes, reading more when they run out, until the queue has a record or nothing
  // more can be had without waiting. True when the queue has a record.
  bool FillQueue();
  // Blocks until input arrives, a signal wakes it, an Esc wait runs out or timeoutMs passes.
  void WaitForInput(int timeoutMs);

  // Gives the terminal back (or prints the plain screen) and ends the process with code.
  [[noreturn]] void End(UINT code);

 private:
  // Screen.
  void UpdateTerminalSize();
  void Draw();
  void WaitForBoxDismissal();

  // Input.
  bool DecodePending();
  void QueueKey(const terminal::Key& key);
  void TakeEndOfInput();
  bool ReadInput(std::string& bytes, int timeoutMs);
  bool ReadAvailable(int timeoutMs);
  [[noreturn]] void InputEnded();

  // Plain-stream mode.
  void PrintPlainScreen() const;
  void PrintMessageLine(std::string_view text, std::string_view caption) const;

  static constexpr int kPlainColumns = 80;
  static constexpr int kPlainRows = 32;

  bool plain_ = false;
  bool utf8_ = false;
  int inputFd_ = -1;
  bool stdinIsConsole_ = false;

  emulated::ScreenBuffer buffer_{kPlainColumns, kPlainRows};
  emulated::InputQueue queue_;
  std::unique_ptr<terminal::Renderer> renderer_;
  int terminalColumns_ = kPlainColumns;
  int terminalRows_ = kPlainRows;
  int originColumn_ = 0;
  int originRow_ = 0;
  bool dirty_ = true;
  std::string out_;
  std::string title_;
  struct BoxShown {
    std::string text;
    std::string caption;
  };
  std::optional<BoxShown> box_;

  terminal::KeyStream keys_{false};
  bool inputEnded_ = false;
  bool endKeyQueued_ = false;
  terminal::LineEndFolder lineEnds_;
};

// The process's one console, made on first use.
TerminalConsole& Terminal();

}  // namespace mirvane::platform::posix
