// The console of the POSIX host: a Windows console kept in memory (platform/emulated/) that the
// user reaches in one of three modes, chosen once at start-up from what standard input is:
//   Screen       standard input is a terminal that can place the cursor: the console is shown on
//                it and read from its keys, brought up to date in one write before each wait;
//   Lines        standard input is a terminal that cannot (TERM dumb, empty or unset): its own
//                line editing takes the answers, and each question is written as a line first;
//   PlainStream  standard input is a pipe or a file: the answers are read from it, nothing shown.
// Wherever standard output is not the terminal shown on, the final screen is written to it as
// text at the end. The host's four roles (posix_host.h) share the process's one console.
//
// terminal_console.cpp: start-up, drawing, the message box and the end; terminal_reading.cpp: the
// keys and the waits; plain_stream.cpp: the screen and the messages as text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/input_queue.h"
#include "platform/emulated/screen_buffer.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_stream.h"
#include "platform/terminal/line_stream.h"
#include "platform/terminal/renderer.h"
#include "platform/win32_records.h"

namespace mirvane::platform::posix {

// The longest a wait with nothing to do blocks before it returns to its caller's loop.
inline constexpr int kIdleWaitMs = 250;

class TerminalConsole {
 public:
  enum class Mode { Screen, Lines, PlainStream };

  // Chooses the mode and takes the terminal for it.
  TerminalConsole();
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  Mode CurrentMode() const { return mode_; }
  // Whether fd is where the terminal is shown: a console handle for the process frame.
  bool ShowsOn(int fd) const;

  // ---- The screen ----
  emulated::ScreenBuffer& Buffer() { return buffer_; }
  // The buffer has changed: the next flush draws it.
  void Changed() { dirty_ = true; }
  // The buffer's cells the terminal shows, and the terminal's size in cells.
  SMALL_RECT Window() const;
  COORD TerminalSize() const;
  // The bell, sent with the next flush.
  void Bell();
  // Shows title (in the console's code page) as the terminal's, where it has one; the one it
  // replaces, as shown.
  std::string ReplaceTitle(std::string_view title);
  // A modal box over the screen until Enter, Space or Esc dismisses it; without a screen a line on
  // standard error.
  void ShowMessageBox(std::string_view text, std::string_view caption);
  // The one write before a wait: the buffer's changes, and anything queued (bell, title).
  void Flush();

  // ---- The keys ----
  emulated::InputQueue& Queue() { return queue_; }
  // Decodes pending bytes, reading more when they run out, until the queue has a record or nothing
  // more can be had without waiting. True when the queue has a record.
  bool FillQueue();
  // Blocks until input arrives, a signal wakes it, an Esc wait runs out or timeoutMs passes. In
  // line mode the question waited on is written first.
  void WaitForInput(int timeoutMs);

  // Gives the terminal back, writes the final screen where it is owed and ends the process with
  // code.
  [[noreturn]] void End(UINT code);

 private:
  // Start-up.
  void StartPlainStream();
  void StartScreen(const char* term);

  // Screen.
  void UpdateTerminalSize();
  void Draw();
  void SendTitle();
  void WaitForBoxDismissal();

  // Input.
  void AppendKeys(std::string_view bytes);
  bool HasPendingKeys() const;
  bool DecodePending();
  void QueueKey(const terminal::Key& key);
  void TakeEndOfInput();
  void NoteEndOfInput(int error);
  bool ReadInput(std::string& bytes, int timeoutMs);
  bool ReadAvailable(int timeoutMs);
  [[noreturn]] void InputEnded();

  // The screen and the messages as text (plain_stream.cpp).
  std::string PromptText();
  void ShowPrompt();
  std::string MessageLine(std::string_view text) const;
  // Gives the terminal back, writes the final screen where it is owed, then message (when not
  // empty) on standard error, and ends the process with status.
  [[noreturn]] void Finish(int status, const std::string& message);
  // A message to standard error that could not be written ends the run: nothing is said of it.
  [[noreturn]] void FailedToWriteError();

  static constexpr int kPlainColumns = 80;
  static constexpr int kPlainRows = 32;

  Mode mode_ = Mode::PlainStream;
  bool utf8_ = false;
  bool reportToStandardOutput_ = true;  // standard output is not the terminal shown on

  emulated::ScreenBuffer buffer_{kPlainColumns, kPlainRows};
  emulated::InputQueue queue_;
  std::unique_ptr<terminal::Renderer> renderer_;
  terminal::TerminalFeatures features_;
  terminal::ColourMode colours_ = terminal::ColourMode::None;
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
  terminal::LineStream lines_{false};
  int promptedAtLine_ = -1;  // line mode: the lines taken when the last question was written
  int promptedRow_ = -1;     // line mode: the buffer row of the last question written
  bool inputEnded_ = false;
  int readError_ = 0;  // the errno of a read that failed; 0 for an end of input
  bool endKeyQueued_ = false;
};

// The process's one console, made on first use.
TerminalConsole& Terminal();

}  // namespace mirvane::platform::posix
