// The console input of the POSIX host: the console's queue, filled from the terminal's keys as it
// is read; the pause, which is where the terminal is brought up to date and input waited for; the
// bell.
#include <time.h>

#include <algorithm>

#include "platform/posix/posix_host.h"
#include "platform/posix/terminal_console.h"

namespace mirvane::platform::posix {
namespace {

class TerminalInput final : public ConsoleInput {
 public:
  explicit TerminalInput(TerminalConsole& console) : console_(console) {}

  BOOL PeekConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override {
    if (!console_.IsInput(input) || read == nullptr) return FALSE;
    console_.FillQueue();
    *read = console_.Queue().Peek(buffer, length);
    return TRUE;
  }

  BOOL ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override {
    if (!console_.IsInput(input) || read == nullptr) return FALSE;
    console_.FillQueue();
    *read = console_.Queue().Read(buffer, length);
    return TRUE;
  }

  void Sleep(DWORD milliseconds) override {
    console_.Flush();
    if (console_.FillQueue()) {  // keys are waiting: keep the caller's pace
      const timespec pause{0, static_cast<long>(std::min<DWORD>(milliseconds, 999)) * 1000000L};
      ::nanosleep(&pause, nullptr);
      return;
    }
    console_.WaitForInput(kIdleWaitMs);
  }

  BOOL MessageBeep(UINT) override {
    console_.Bell();
    return TRUE;
  }

 private:
  TerminalConsole& console_;
};

}  // namespace

ConsoleInput& InputRole() {
  static TerminalInput input{Terminal()};
  return input;
}

}  // namespace mirvane::platform::posix
