// The two modes that take the answers as lines: from a pipe or a file (plain stream), or through a
// terminal's own line editing (line mode), where each question is written as a line before its
// answer is read. Nothing is drawn; a message is a line on standard error.
#include <unistd.h>

#include <string>

#include "platform/emulated/code_page.h"
#include "platform/emulated/screen_text.h"
#include "platform/posix/console_mode.h"
#include "platform/posix/descriptors.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_session.h"
#include "platform/terminal/line_stream.h"

namespace mirvane::platform::posix {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class PlainStreamMode : public ConsoleMode {
 public:
  PlainStreamMode(TerminalConsole& console, bool utf8)
      : console_(console), utf8_(utf8), lines_(utf8) {}

  terminal::KeySource& Keys() override { return lines_; }
  bool ReadsTerminal() const override { return false; }
  std::string InputEndedMessage() const override {
    return "standard input ended while an answer was awaited";
  }
  bool ShowsOn(int) const override { return false; }
  bool ReportsToStandardOutput() const override { return true; }
  void ShowMessageBox(std::string_view text, std::string_view) override {
    if (!WriteAll(STDERR_FILENO, MessageLine(text))) console_.FailedToWriteError();
  }

 protected:
  TerminalConsole& console_;
  bool utf8_;
  terminal::LineStream lines_;

 private:
  std::string MessageLine(std::string_view text) const;
};

// "mirvane: text (line 2: "feet")": the message with the answer it refuses, named by its line,
// through the glyphs so that no control byte reaches a terminal.
std::string PlainStreamMode::MessageLine(std::string_view text) const {
  std::string line = "mirvane: " + std::string(TrimBlanks(text));
  const terminal::TakenLine& answer = lines_.LastLine();
  if (answer.number > 0) {
    line += " (line " + std::to_string(answer.number) + ": \"" +
            emulated::GlyphText(answer.text, utf8_) + (answer.cut ? "...\")" : "\")");
  }
  return line + '\n';
}

// The answers as a plain stream's, typed on the terminal, which shows each question as a line.
class LineMode final : public PlainStreamMode {
 public:
  LineMode(TerminalConsole& console, bool utf8) : PlainStreamMode(console, utf8) {
    StartSession(SessionSettings::Lines);
  }

  bool ReadsTerminal() const override { return true; }
  bool ShowsOn(int fd) const override { return ScreenFd() == fd; }
  // Each question written as a line before its answer is read, once.
  void BeforeWait() override;

 private:
  std::string PromptText();

  int promptedAtLine_ = -1;  // the lines taken when the last question was written
  int promptedRow_ = -1;     // the buffer row of the last question written
};

void LineMode::BeforeWait() {
  const int linesTaken = lines_.LastLine().number;
  if (promptedAtLine_ == linesTaken) return;
  promptedAtLine_ = linesTaken;
  WriteAll(ScreenFd(), PromptText());  // a terminal that cannot be written to is gone
}

// The question the dialogue waits on: the text before the cursor on its row. Where there is none
// (the final wait), the rows written since the last question, so that the results come before
// the key that ends the run; the last row written when there are none.
std::string LineMode::PromptText() {
  const emulated::ScreenBuffer& buffer = console_.Buffer();
  const COORD cursor = buffer.CursorPosition();
  const std::string question = emulated::RowText(buffer, cursor.Y, cursor.X, utf8_);
  if (!question.empty()) {
    promptedRow_ = cursor.Y;
    return question + '\n';
  }
  std::string rows;
  for (int row = promptedRow_ + 1; row < cursor.Y; ++row) {
    const std::string text = emulated::RowText(buffer, row, buffer.Columns(), utf8_);
    if (!text.empty()) rows += text + '\n';
  }
  for (int row = cursor.Y - 1; rows.empty() && row >= 0; --row) {
    rows = emulated::RowText(buffer, row, buffer.Columns(), utf8_);
    if (!rows.empty()) rows += '\n';
  }
  promptedRow_ = cursor.Y - 1;
  return rows;
}

}  // namespace

std::unique_ptr<ConsoleMode> MakeLineMode(TerminalConsole& console, bool utf8) {
  return std::make_unique<LineMode>(console, utf8);
}

std::unique_ptr<ConsoleMode> MakePlainStreamMode(TerminalConsole& console, bool utf8) {
  return std::make_unique<PlainStreamMode>(console, utf8);
}

}  // namespace mirvane::platform::posix
