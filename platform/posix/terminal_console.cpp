// The console's start-up, which chooses its mode, and its end with the messages that go with it.
#include "platform/posix/terminal_console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/emulated/screen_text.h"
#include "platform/posix/descriptors.h"
#include "platform/posix/terminal_environment.h"
#include "platform/posix/terminal_session.h"

namespace mirvane::platform::posix {
namespace {

constexpr int kWriteFailedStatus = 1;
constexpr int kInputEndedStatus = 1;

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

}  // namespace

TerminalConsole& Terminal() {
  static TerminalConsole console;
  return console;
}

TerminalConsole::TerminalConsole() : utf8_(LocaleIsUtf8()) {
  const int output = ::isatty(STDIN_FILENO) ? TerminalOutput() : -1;
  if (output < 0 || !SaveTerminal(STDIN_FILENO, output)) {
    mode_ = MakePlainStreamMode(*this, utf8_);
    return;
  }
  const char* term = TermVariable();
  if (terminal::TermIsPlain(term)) {
    mode_ = MakeLineMode(*this, utf8_);
  } else {
    mode_ = MakeScreenMode(*this, term, utf8_);
  }
}

void TerminalConsole::End(UINT code) { Finish(static_cast<int>(code), ""); }

void TerminalConsole::InputEnded() {
  const std::string message =
      readError_ != 0 ? std::string("cannot read standard input: ") + std::strerror(readError_)
                      : mode_->InputEndedMessage();
  Finish(kInputEndedStatus, message);
}

void TerminalConsole::Finish(int status, const std::string& message) {
  MarkEnding();
  Flush();
  RestoreTerminal();
  if (mode_->ReportsToStandardOutput() &&
      !WriteAll(STDOUT_FILENO, emulated::ScreenText(buffer_, utf8_))) {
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
