// The handles an emulated console hands out: distinct values, never dereferenced. Screen calls
// land on standard output and standard error, input calls on standard input and CONIN$; which of
// them is a console is the host's to say.
#pragma once

#include <cstdint>

#include "platform/win32_records.h"

namespace mirvane::platform::emulated {

inline const HANDLE kStandardInput = reinterpret_cast<HANDLE>(std::uintptr_t{0x10});
inline const HANDLE kStandardOutput = reinterpret_cast<HANDLE>(std::uintptr_t{0x14});
inline const HANDLE kStandardError = reinterpret_cast<HANDLE>(std::uintptr_t{0x18});
inline const HANDLE kConsoleInput = reinterpret_cast<HANDLE>(std::uintptr_t{0x20});

// Standard output or standard error, the handles the screen is written through.
inline bool IsScreenHandle(HANDLE handle) {
  return handle == kStandardOutput || handle == kStandardError;
}

// Standard input or CONIN$, the handles the input queue is read through.
inline bool IsInputHandle(HANDLE handle) {
  return handle == kStandardInput || handle == kConsoleInput;
}

}  // namespace mirvane::platform::emulated
