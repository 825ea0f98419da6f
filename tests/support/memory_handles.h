// The handles of the in-memory console, the emulated console's (console_handles.h), named in the
// call log; and which of them are consoles, as a test sets it. The screen, input and process roles
// share them.
#pragma once

#include <map>
#include <string>

#include "platform/emulated/console_handles.h"
#include "platform/win32_records.h"

namespace mirvane::test_support {

using platform::HANDLE;

class MemoryHandles {
 public:
  static inline const HANDLE kStandardInput = platform::emulated::kStandardInput;
  static inline const HANDLE kStandardOutput = platform::emulated::kStandardOutput;
  static inline const HANDLE kStandardError = platform::emulated::kStandardError;
  static inline const HANDLE kConsoleInput = platform::emulated::kConsoleInput;

  // All four start as consoles.
  MemoryHandles();

  // Whether GetConsoleMode succeeds on the handle, and so whether screen or input calls on it work.
  void SetConsole(HANDLE handle, bool isConsole) { isConsole_[handle] = isConsole; }
  bool IsConsole(HANDLE handle) const;
  // Standard output or standard error, when a console.
  bool IsScreen(HANDLE handle) const;
  // Standard input or the console input, when a console.
  bool IsInput(HANDLE handle) const;

  // The handle as the call log writes it.
  std::string Name(HANDLE handle) const;

 private:
  std::map<HANDLE, bool> isConsole_;
};

}  // namespace mirvane::test_support
