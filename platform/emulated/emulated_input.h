// The console input over an input queue in memory, read through CONIN$ and, when it is the
// console, standard input. The host fills the queue as it is read and does the pause and the bell.
#pragma once

#include <functional>

#include "platform/console_input.h"
#include "platform/emulated/input_queue.h"

namespace mirvane::platform::emulated {

// What differs from host to host. Each hook may be left empty; its default is given.
struct InputHooks {
  // Whether standard input is the console rather than a file or pipe. Default: it is not.
  std::function<bool()> standardInputIsConsole{};
  // Brings what has arrived into the queue without blocking, before it is looked at. Default:
  // nothing arrives but what the host pushes itself.
  std::function<void()> fill{};
  // Sleep: gives up the processor for at most milliseconds, or until input arrives. Default: returns
  // at once.
  std::function<void(DWORD milliseconds)> pause{};
  // MessageBeep. Default: silence.
  std::function<void()> bell{};
};

class EmulatedInput : public ConsoleInput {
 public:
  // The queue is the host's and outlives the input.
  explicit EmulatedInput(InputQueue& queue, InputHooks hooks = {});

  BOOL PeekConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override;
  BOOL ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override;
  void Sleep(DWORD milliseconds) override;
  BOOL MessageBeep(UINT type) override;

 private:
  bool ReadsFrom(HANDLE input) const;
  void Fill();

  InputQueue& queue_;
  InputHooks hooks_;
};

}  // namespace mirvane::platform::emulated
