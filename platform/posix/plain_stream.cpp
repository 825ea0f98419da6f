// The console as text, where there is no screen to show it on or standard output is not the
// terminal: the final screen, line mode's questions, and the message box as a line.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/emulated/code_page.h"
#include "platform/emulated/screen_text.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_session.h"

namespace mirvane::platform::posix {
namespace {

constexpr int kWriteFailedStatus = 1;

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The question the dialogue waits on: the text before the cursor on its row. Where there is none
// (the final wait), the rows written since the last question, so that the results come before
// the key that ends the run; the last row written when there are none.
std::string TerminalConsole::PromptText() {
  const COORD cursor = buffer_.CursorPosition();
  const std::string question = emulated::RowText(buffer_, cursor.Y, cursor.X, utf8_);
  if (!question.empty()) {
    promptedRow_ = cursor.Y;
    return question + '\n';
  }
  std::string rows;
  for (int row = promptedRow_ + 1; row < cursor.Y; ++row) {
    const std::string text = emulated::RowText(buffer_, row, buffer_.Columns(), utf8_);
    if (!text.empty()) rows += text + '\n';
  }
  for (int row = cursor.Y - 1; rows.empty() && row >= 0; --row) {
    rows = emulated::RowText(buffer_, row, buffer_.Columns(), utf8_);
    if (!rows.empty()) rows += '\n';
  }
  promptedRow_ = cursor.Y - 1;
  return rows;
}

// Line mode: each question written as a line before its answer is read, once.
void TerminalConsole::ShowPrompt() {
  const int linesTaken = lines_.LastLine().number;
  if (promptedAtLine_ == linesTaken) return;
  promptedAtLine_ = linesTaken;
  WriteAll(ScreenFd(), PromptText());  // a terminal that cannot be written to is gone
}

// "mirvane: text (line 2: "feet")": the message with the answer it refuses, named by its line,
// through the glyphs so that no control byte reaches a terminal.
std::string TerminalConsole::MessageLine(std::string_view text) const {
  std::string line = "mirvane: " + std::string(TrimBlanks(text));
  const terminal::TakenLine& answer = lines_.LastLine();
  if (answer.number > 0) {
    line += " (line " + std::to_string(answer.number) + ": \"" +
            emulated::GlyphText(answer.text, utf8_) + (answer.cut ? "...\")" : "\")");
  }
  return line + '\n';
}

void TerminalConsole::Finish(int status, const std::string& message) {
  MarkEnding();
  Flush();
  RestoreTerminal();
  if (reportToStandardOutput_ && !WriteAll(STDOUT_FILENO, emulated::ScreenText(buffer_, utf8_))) {
    const std::string failure =
        std::string("mirvane: cannot write the results to standard output: ") +
        std::strerror(errno) + '\n';
    WriteAll(STDERR_FILENO, failure);
    status = kWriteFailedStatus;
  }
  if (!message.empty() && !WriteAll(STDERR_FILENO, "mirvane: " + message + '\n')) {
    status = kWriteFailedStatus;
  }
  ::_exit(status);
}

void TerminalConsole::FailedToWriteError() {
  MarkEnding();
  Flush();
  RestoreTerminal();
  ::_exit(kWriteFailedStatus);
}

}  // namespace mirvane::platform::posix
