/*
 * Gives the program process services over the emulated console. It hands out the handles of
 * console_handles.h and keeps the two console modes in members. Allocation uses the C library, and
 * thread storage goes to ThreadSlots. The host's hooks decide which handles are consoles, and they
 * supply the environment and the process's end.
 */
#include "platform/emulated/emulated_process.h"

#include <cstdlib>
#include <cstring>

#include "platform/emulated/console_handles.h"

namespace mirvane::platform::emulated {

EmulatedProcess::EmulatedProcess(std::string commandLine, ProcessHooks hooks)
    : commandLine_(std::move(commandLine)), hooks_(std::move(hooks)) {}

bool EmulatedProcess::IsConsole(HANDLE handle) const {
  // With no hook, no handle is a console, so GetConsoleMode and SetConsoleMode fail on every
  // handle.
  return hooks_.isConsole && hooks_.isConsole(handle);
}

HRESULT EmulatedProcess::CoInitialize(void*) { return 0; }
void EmulatedProcess::CoUninitialize() {}

HANDLE EmulatedProcess::GetStdHandle(DWORD which) {
  if (which == STD_INPUT_HANDLE) return kStandardInput;
  if (which == STD_OUTPUT_HANDLE) return kStandardOutput;
  if (which == STD_ERROR_HANDLE) return kStandardError;
  return INVALID_HANDLE_VALUE;
}

HANDLE EmulatedProcess::CreateFileA(const char* name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
  // Only the exact name "CONIN$" opens. Any other name, or null, gives INVALID_HANDLE_VALUE.
  if (name == nullptr || std::strcmp(name, "CONIN$") != 0) return INVALID_HANDLE_VALUE;
  return kConsoleInput;
}

BOOL EmulatedProcess::GetConsoleMode(HANDLE handle, DWORD* mode) {
  if (mode == nullptr || !IsConsole(handle)) return FALSE;
  *mode = IsInputHandle(handle) ? inputMode_ : outputMode_;
  return TRUE;
}

BOOL EmulatedProcess::SetConsoleMode(HANDLE handle, DWORD mode) {
  if (!IsConsole(handle)) return FALSE;
  // Standard output and error share outputMode_ and notify nobody. Only the input mode reaches the
  // host.
  if (!IsInputHandle(handle)) {
    outputMode_ = mode;
    return TRUE;
  }
  inputMode_ = mode;
  if (hooks_.inputModeSet) hooks_.inputModeSet(mode);
  return TRUE;
}

void EmulatedProcess::GetStartupInfoA(STARTUPINFOA* info) { *info = STARTUPINFOA{}; }

const char* EmulatedProcess::GetCommandLineA() { return commandLine_.c_str(); }

char* EmulatedProcess::GetEnvironmentStringsA() {
  // The host's strings each end in NUL, and the extra NUL ends the block. "A=1\0" becomes
  // "A=1\0\0", and an empty environment becomes a single NUL.
  std::string block = hooks_.environment ? hooks_.environment() : std::string();
  block += '\0';
  // The caller owns the malloc'd copy and gives it back through FreeEnvironmentStringsA. If malloc
  // fails, the result is null.
  auto* copy = static_cast<char*>(std::malloc(block.size()));
  if (copy != nullptr) std::memcpy(copy, block.data(), block.size());
  return copy;
}

BOOL EmulatedProcess::FreeEnvironmentStringsA(char* block) {
  std::free(block);
  return TRUE;
}

// Any address of the program's own will do: nothing looks behind it.
HMODULE EmulatedProcess::GetModuleHandleA(const char*) { return &commandLine_; }

DWORD EmulatedProcess::TlsAlloc() { return threadSlots_.Alloc(); }

BOOL EmulatedProcess::TlsSetValue(DWORD index, void* value) {
  return threadSlots_.SetValue(index, value) ? TRUE : FALSE;
}

void* EmulatedProcess::TlsGetValue(DWORD index) { return threadSlots_.GetValue(index); }

BOOL EmulatedProcess::TlsFree(DWORD index) { return threadSlots_.Free(index) ? TRUE : FALSE; }

void* EmulatedProcess::GlobalAlloc(UINT flags, std::size_t bytes) {
  // Any GPTR bit in flags asks for zeroed memory, so calloc is used.
  return (flags & GPTR) != 0 ? std::calloc(1, bytes) : std::malloc(bytes);
}

void* EmulatedProcess::GlobalFree(void* memory) {
  std::free(memory);
  // Null is how GlobalFree reports success.
  return nullptr;
}

void EmulatedProcess::ExitProcess(UINT code) {
  if (hooks_.end) hooks_.end(code);
  // std::exit runs only when the end hook returns or there is no hook.
  std::exit(static_cast<int>(code));
}

}  // namespace mirvane::platform::emulated
