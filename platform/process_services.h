// The process services the process frame uses to start up and shut down: COM, the standard and
// console handles, the console modes, start-up information, the command line and environment,
// thread storage, global memory and the end of the process. Results are returned as Windows
// returns them; the frame examines those of GetConsoleMode, TlsAlloc and GlobalAlloc.
#pragma once

#include <cstddef>

#include "platform/host.h"
#include "platform/win32_records.h"

namespace mirvane::platform {

class ProcessServices {
 public:
  using Role = ProcessServices;
  static constexpr const char* kRoleName = "process services";

  virtual ~ProcessServices() = default;

  virtual HRESULT CoInitialize(void* reserved) = 0;
  virtual void CoUninitialize() = 0;
  virtual HANDLE GetStdHandle(DWORD which) = 0;
  // Opens "CONIN$", the console input buffer, whatever standard input is.
  virtual HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security,
                             DWORD disposition, DWORD flags, HANDLE templateFile) = 0;
  // Fails on a handle that is not a console: how start-up tells a console from a file or pipe.
  virtual BOOL GetConsoleMode(HANDLE handle, DWORD* mode) = 0;
  virtual BOOL SetConsoleMode(HANDLE handle, DWORD mode) = 0;
  virtual void GetStartupInfoA(STARTUPINFOA* info) = 0;
  // The whole command line, program name first, NUL-terminated.
  virtual const char* GetCommandLineA() = 0;
  // A block of NUL-terminated "name=value" strings ending with an empty one.
  virtual char* GetEnvironmentStringsA() = 0;
  virtual BOOL FreeEnvironmentStringsA(char* block) = 0;
  virtual HMODULE GetModuleHandleA(const char* name) = 0;
  virtual DWORD TlsAlloc() = 0;
  virtual BOOL TlsSetValue(DWORD index, void* value) = 0;
  virtual void* TlsGetValue(DWORD index) = 0;
  virtual BOOL TlsFree(DWORD index) = 0;
  virtual void* GlobalAlloc(UINT flags, std::size_t bytes) = 0;
  virtual void* GlobalFree(void* memory) = 0;
  // Ends the process with code, after giving back the console state the host took at start-up.
  // A host standing in for a process in a test ends the run some other way (a throw).
  [[noreturn]] virtual void ExitProcess(UINT code) = 0;
};

// The installed process services.
inline ProcessServices& ProcessHost() { return InstalledHost<ProcessServices>::Get(); }

}  // namespace mirvane::platform
