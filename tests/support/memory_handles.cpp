/*
 * Keeps which emulated handles count as consoles and writes handles as the call log names them.
 * The screen and input checks combine the emulated kind of a handle with its console flag, so a
 * test can turn one handle off without touching the others.
 */
#include "tests/support/memory_handles.h"

#include <cstdint>

#include "tests/support/call_log.h"

namespace mirvane::test_support {

MemoryHandles::MemoryHandles() {
  for (HANDLE handle : {kStandardInput, kStandardOutput, kStandardError, kConsoleInput}) {
    isConsole_[handle] = true;
  }
}

bool MemoryHandles::IsConsole(HANDLE handle) const {
  const auto found = isConsole_.find(handle);
  // A handle never entered in the map is no console, so IsScreen and IsInput also reject it.
  return found != isConsole_.end() && found->second;
}

bool MemoryHandles::IsScreen(HANDLE handle) const {
  return platform::emulated::IsScreenHandle(handle) && IsConsole(handle);
}

bool MemoryHandles::IsInput(HANDLE handle) const {
  return platform::emulated::IsInputHandle(handle) && IsConsole(handle);
}

std::string MemoryHandles::Name(HANDLE handle) const {
  if (handle == kStandardInput) return "stdin";
  if (handle == kStandardOutput) return "stdout";
  if (handle == kStandardError) return "stderr";
  if (handle == kConsoleInput) return "conin";
  if (handle == nullptr) return "null";
  if (handle == platform::INVALID_HANDLE_VALUE) return "invalid";
  // Any other handle is written as hex of its value cut to unsigned, with no padding: a handle of
  // 0x1C gives "0x1C".
  return Hex(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(handle)));
}

}  // namespace mirvane::test_support
