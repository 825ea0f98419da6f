// The console of the POSIX host: a Windows console kept in memory (platform/emulated/) that the
// user reaches in one of three modes (console_mode.h), chosen once at start-up from what standard
// input is. Wherever standard output is not the terminal shown on, the final screen is written to
// it as text at the end. The host's four roles (posix_host.h) share the process's one console.
//
// terminal_console.cpp: start-up, which chooses the mode, and the end with its messages;
// input_reading.cpp: standard input read as it comes, decoded into the queue, and the waits.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/emulated/input_queue.h"
#include "platform/emulated/screen_buffer.h"
#include "platform/posix/console_mode.h"
#include "platform/terminal/key_decoder.h"
#include "platform/win32_records.h"

namespace mirvane::platform::posix {

// The longest a wait with nothing to do blocks before it returns to its caller's loop.
inline constexpr int kIdleWaitMs = 250;

class TerminalConsole {
 public:
  // Chooses the mode and takes the terminal for it.
  TerminalConsole();
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Whether standard input is the terminal rather than a pipe or a file: without it there is no
  // console at all for the process frame.
  bool ReadsTerminal() const { return mode_->ReadsTerminal(); }
  // Whether fd is where the terminal is shown: a console handle for the process frame.
  bool ShowsOn(int fd) const { return mode_->ShowsOn(fd); }

  // ---- The screen ----
  emulated::ScreenBuffer& Buffer() { return buffer_; }
  // The buffer has changed: the next flush shows it.
  void Changed() { mode_->Changed(); }
  // The buffer's cells shown, and the largest window there is room for.
  SMALL_RECT Window() const { return mode_->Window(buffer_); }
  COORD TerminalSize() const { return mode_->LargestWindow(buffer_); }
  // The bell, sent with the next flush.
  void Bell() { mode_->Bell(); }
  // Shows title (in the console's code page) as the terminal's, where it has one; the one it
  // replaces, as shown.
  std::string ReplaceTitle(std::string_view title) { return mode_->ReplaceTitle(title); }
  // A modal box until the user dismisses it; without a screen a line on standard error.
  void ShowMessageBox(std::string_view text, std::string_view caption) {
    mode_->ShowMessageBox(text, caption);
  }
  // The one write before a wait: the buffer's changes, and anything queued (bell, title).
  void Flush() { mode_->Flush(); }

  // ---- The keys ----
  emulated::InputQueue& Queue() { return queue_; }
  // Decodes pending bytes, reading more when they run out, until the queue has a record or nothing
  // more can be had without waiting. True when the queue has a record.
  bool FillQueue();
  // Blocks until input arrives, a signal wakes it, a key's wait runs out or timeoutMs passes.
  void WaitForInput(int timeoutMs);
  // Appends what standard input has to bytes, waiting at most timeoutMs for something to arrive
  // (or for a signal to wake it). False when nothing was read; InputHasEnded tells whether the
  // input has ended.
  bool ReadInput(std::string& bytes, int timeoutMs);
  // ReadInput into the mode's keys.
  bool ReadAvailable(int timeoutMs);
  bool InputHasEnded() const { return inputEnded_; }

  // ---- The end ----
  // Gives the terminal back, writes the final screen where it is owed and ends the process with
  // code.
  [[noreturn]] void End(UINT code);
  // The input has ended, or can no longer be read, while an answer is awaited: ends the run with
  // status 1 and a message saying so.
  [[noreturn]] void InputEnded();
  // A message to standard error that could not be written ends the run: nothing is said of it.
  [[noreturn]] void FailedToWriteError();

 private:
  void NoteEndOfInput(int error);
  bool DecodePending();
  void QueueKey(const terminal::Key& key);
  void TakeEndOfInput();
  // Gives the terminal back, writes the final screen where it is owed, then message (when not
  // empty) on standard error, and ends the process with status.
  [[noreturn]] void Finish(int status, const std::string& message);

  static constexpr int kPlainColumns = 80;
  static constexpr int kPlainRows = 32;

  bool utf8_ = false;
  emulated::ScreenBuffer buffer_{kPlainColumns, kPlainRows};
  emulated::InputQueue queue_;
  std::unique_ptr<ConsoleMode> mode_;

  bool inputEnded_ = false;
  int readError_ = 0;  // the errno of a read that failed; 0 for an end of input
  bool endKeyQueued_ = false;
};

// The process's one console, made on first use.
TerminalConsole& Terminal();

}  // namespace mirvane::platform::posix
