// The console input of the POSIX host: the console's queue, filled from the keys as it is read;
// the pause, which is where the terminal is brought up to date and input waited for; the bell.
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

  // With keys waiting there is nothing to wait for: the caller's next look takes them, and input
  // is read as fast as it comes (a pipe of answers, a paste).
  void Sleep(DWORD) override {
    console_.Flush();
    if (console_.FillQueue()) return;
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
