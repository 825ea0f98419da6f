// The console input queue, read one record at a time on the console input handle, with the pause
// that paces a polling wait and the audible alert.
#pragma once

#include "platform/host.h"
#include "platform/win32_records.h"

namespace mirvane::platform {

class ConsoleInput {
 public:
  using Role = ConsoleInput;
  static constexpr const char* kRoleName = "console input";

  virtual ~ConsoleInput() = default;

  // Both copy at most length records into buffer and set *read to the number copied; Peek leaves
  // them queued, Read removes them. Neither blocks when the queue is empty (count 0).
  virtual BOOL PeekConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) = 0;
  virtual BOOL ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) = 0;
  // Gives up the processor for milliseconds (or the platform's shortest sleep).
  virtual void Sleep(DWORD milliseconds) = 0;
  // Queues the system's alert sound and returns at once.
  virtual BOOL MessageBeep(UINT type) = 0;
};

// The installed console input.
inline ConsoleInput& InputHost() { return InstalledHost<ConsoleInput>::Get(); }

}  // namespace mirvane::platform
