// The process services of a process over an emulated console: the handles of console_handles.h,
// the console modes, empty start-up information, the command line and environment the host gives,
// thread storage for the one thread, memory from the C library, and an end that is the host's.
#pragma once

#include <functional>
#include <string>

#include "platform/emulated/thread_slots.h"
#include "platform/process_services.h"

namespace mirvane::platform::emulated {

// What differs from host to host. Each hook may be left empty; its default is given.
struct ProcessHooks {
  // Whether a handle is a console, so that GetConsoleMode and SetConsoleMode succeed on it; this
  // is how the program tells a console from a file or pipe. Default: none is.
  std::function<bool(HANDLE)> isConsole{};
  // The input mode has been set (Ctrl+C as a signal or as a key, ENABLE_PROCESSED_INPUT).
  // Default: nothing to do.
  std::function<void(DWORD mode)> inputModeSet{};
  // The environment as "name=value" strings, each ended by a NUL, read at each
  // GetEnvironmentStringsA. Default: empty.
  std::function<std::string()> environment{};
  // Gives back what the host took and ends the process with code; it must not return (a host that
  // stands in for a process in a test throws). Default: std::exit.
  std::function<void(UINT code)> end{};
};

class EmulatedProcess : public ProcessServices {
 public:
  // The fresh console's modes: processed, line and echo input with the rest of a new console's;
  // processed output with wrap at the end of a line.
  static constexpr DWORD kFreshInputMode = 0x1F7;
  static constexpr DWORD kFreshOutputMode = 0x3;

  // commandLine: the whole line, program name first, as GetCommandLineA hands it out.
  EmulatedProcess(std::string commandLine, ProcessHooks hooks);

  // The modes last set; standard input and CONIN$ share one, standard output and error the other.
  DWORD InputMode() const { return inputMode_; }
  DWORD OutputMode() const { return outputMode_; }

  HRESULT CoInitialize(void* reserved) override;
  void CoUninitialize() override;
  HANDLE GetStdHandle(DWORD which) override;
  HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security,
                     DWORD disposition, DWORD flags, HANDLE templateFile) override;
  BOOL GetConsoleMode(HANDLE handle, DWORD* mode) override;
  BOOL SetConsoleMode(HANDLE handle, DWORD mode) override;
  void GetStartupInfoA(STARTUPINFOA* info) override;
  const char* GetCommandLineA() override;
  char* GetEnvironmentStringsA() override;
  BOOL FreeEnvironmentStringsA(char* block) override;
  HMODULE GetModuleHandleA(const char* name) override;
  DWORD TlsAlloc() override;
  BOOL TlsSetValue(DWORD index, void* value) override;
  void* TlsGetValue(DWORD index) override;
  BOOL TlsFree(DWORD index) override;
  void* GlobalAlloc(UINT flags, std::size_t bytes) override;
  void* GlobalFree(void* memory) override;
  [[noreturn]] void ExitProcess(UINT code) override;

 private:
  bool IsConsole(HANDLE handle) const;

  std::string commandLine_;
  ProcessHooks hooks_;
  DWORD inputMode_ = kFreshInputMode;
  DWORD outputMode_ = kFreshOutputMode;
  ThreadSlots threadSlots_;
};

}  // namespace mirvane::platform::emulated
