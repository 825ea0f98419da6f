// The in-memory host's console input: an emulated input queue the tests script keys into, a beep
// that is counted, and a pause that notices a wait that could never end. A wait that would starve
// (Sleep with the queue empty, or kMaxEmptyPeeks empty peeks in a row) runs the next registered
// action instead; with none left the run ends through the process services' ExitProcess with
// kStarvedExitCode.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/console_input.h"
#include "platform/emulated/input_queue.h"
#include "platform/process_services.h"
#include "tests/support/call_log.h"
#include "tests/support/memory_handles.h"

namespace mirvane::test_support {

using namespace platform;  // the Win32 names

class MemoryInput final : public ConsoleInput {
 public:
  // The exit code of a run that waited for input that could never come.
  static constexpr UINT kStarvedExitCode = 0xDEAD;
  // Empty peeks in a row, with no sleep between, after which a waiting loop counts as starved.
  static constexpr int kMaxEmptyPeeks = 64;

  MemoryInput(CallLog& log, const MemoryHandles& handles, ProcessServices& process);

  emulated::InputQueue& Queued() { return queue_; }
  void Queue(const INPUT_RECORD& record) { queue_.Push(record); }
  // A press and a release of one key.
  void PressKey(std::uint8_t character, WORD scanCode, DWORD state = 0);
  // Each byte as a US keyboard types it: press and release, with Shift or Ctrl where the layout
  // needs them ("\r" is Enter, "\b" Backspace; "\n" is Ctrl+J, which the line editor ignores).
  // Bytes no US key types (0, 128 to 255) arrive as a press and release with that character and
  // scan code 0, as Alt+keypad entry delivers them.
  void Type(std::string_view text);

  // Each action runs once, in the order registered.
  void OnStarve(std::function<void()> action) { starveActions_.push_back(std::move(action)); }
  bool Starved() const { return starved_; }
  int SleepCount() const { return sleepCount_; }
  int BeepCount() const { return beepCount_; }

  BOOL PeekConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override;
  BOOL ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override;
  void Sleep(DWORD milliseconds) override;
  BOOL MessageBeep(UINT type) override;

 private:
  // A wait found nothing to read: run the next action or end the run.
  void Starve();

  emulated::InputQueue queue_;
  CallLog& log_;
  const MemoryHandles& handles_;
  ProcessServices& process_;
  std::deque<std::function<void()>> starveActions_;
  bool starved_ = false;
  int sleepCount_ = 0;
  int emptyPeeks_ = 0;
  bool lastPeekFoundNothing_ = false;
  int beepCount_ = 0;
};

}  // namespace mirvane::test_support
