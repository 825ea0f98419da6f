// How the console reaches the user, one mode for the run, chosen at start-up from what standard
// input is:
//   screen       (screen_mode.cpp) a terminal that can place the cursor: the console is shown on it
//                and read from its keys, brought up to date in one write before each wait;
//   line         (line_modes.cpp) a terminal that cannot (TERM dumb, empty or unset): its own line
//                editing takes the answers, and each question is written as a line first;
//   plain stream (line_modes.cpp) a pipe or a file: the answers are read from it, nothing shown.
// Each mode holds all that differs between them: where the keys come from, what is shown, how a
// message reaches the user, and what is said when the input ends too soon.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/emulated/screen_buffer.h"
#include "platform/terminal/key_source.h"
#include "platform/win32_records.h"

namespace mirvane::platform::posix {

class TerminalConsole;

class ConsoleMode {
 public:
  virtual ~ConsoleMode() = default;

  // ---- The keys ----
  // Where standard input's bytes become keys.
  virtual terminal::KeySource& Keys() = 0;
  // Whether standard input is the terminal: read only while the session holds it, and at its end
  // when it hangs up.
  virtual bool ReadsTerminal() const = 0;
  // Just before the process waits for input.
  virtual void BeforeWait() {}
  // What is said when the input ends before the last answer.
  virtual std::string InputEndedMessage() const = 0;

  // ---- What is shown ----
  // Whether fd is where the console is shown.
  virtual bool ShowsOn(int fd) const = 0;
  // Whether the final screen is owed to standard output at the end: nothing else has shown it
  // there.
  virtual bool ReportsToStandardOutput() const = 0;
  // The buffer has changed.
  virtual void Changed() {}
  // The buffer's cells shown, and the largest window there is room for: without a screen, the
  // whole buffer.
  virtual SMALL_RECT Window(const emulated::ScreenBuffer& buffer) const {
    return buffer.Info().srWindow;
  }
  virtual COORD LargestWindow(const emulated::ScreenBuffer& buffer) const {
    return buffer.Info().dwMaximumWindowSize;
  }
  // Brings what is shown up to date.
  virtual void Flush() {}
  virtual void Bell() {}
  // Shows title (code-page bytes) where there is a title to show it in; the title it replaces.
  virtual std::string ReplaceTitle(std::string_view) { return {}; }
  // Returns once the user has seen the message.
  virtual void ShowMessageBox(std::string_view text, std::string_view caption) = 0;
};

// The screen on the terminal the session has saved, of type term. Takes the terminal and sizes the
// console's buffer to it.
std::unique_ptr<ConsoleMode> MakeScreenMode(TerminalConsole& console, const char* term, bool utf8);
// Answers through the terminal's own line editing. Takes the terminal.
std::unique_ptr<ConsoleMode> MakeLineMode(TerminalConsole& console, bool utf8);
// Answers from a pipe or a file.
std::unique_ptr<ConsoleMode> MakePlainStreamMode(TerminalConsole& console, bool utf8);

}  // namespace mirvane::platform::posix
