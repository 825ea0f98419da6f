// The process services of the Windows host.
#include "platform/windows/windows_api.h"

#include "platform/windows/console_state.h"
#include "platform/windows/records.h"
#include "platform/windows/windows_host.h"

namespace mirvane::platform::win32 {
namespace {

// Each member forwards to the Windows call of the same name through the global namespace, and
// converts between the platform's records and <windows.h>'s wherever a record crosses the call.
class WindowsProcess final : public ProcessServices {
 public:
  HRESULT CoInitialize(void* reserved) override { return ::CoInitialize(reserved); }
  void CoUninitialize() override { ::CoUninitialize(); }

  HANDLE GetStdHandle(DWORD which) override { return ::GetStdHandle(which); }

  HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security, DWORD disposition,
                     DWORD flags, HANDLE templateFile) override {
    return ::CreateFileA(name, access, share, static_cast<::SECURITY_ATTRIBUTES*>(security),
                         disposition, flags, templateFile);
  }

  // The mode is read into a Windows DWORD and copied out whether or not the call succeeded; a null
  // mode is allowed and simply skipped.
  BOOL GetConsoleMode(HANDLE handle, DWORD* mode) override {
    ::DWORD windowsMode = 0;
    const BOOL ok = ::GetConsoleMode(handle, &windowsMode);
    if (mode != nullptr) *mode = static_cast<DWORD>(windowsMode);
    return ok;
  }

  BOOL SetConsoleMode(HANDLE handle, DWORD mode) override {
    // The console state is told before every change, so that the input mode the program found can
    // be given back when the process ends.
    ConsoleState().BeforeSetMode(handle);
    return ::SetConsoleMode(handle, mode);
  }

  void GetStartupInfoA(STARTUPINFOA* info) override {
    ::STARTUPINFOA windowsInfo{};
    // cb must hold the record's size before the call, as STARTUPINFOA requires; only then is the
    // Windows record converted to the platform's.
    windowsInfo.cb = sizeof windowsInfo;
    ::GetStartupInfoA(&windowsInfo);
    if (info != nullptr) *info = FromWindows(windowsInfo);
  }

  const char* GetCommandLineA() override { return ::GetCommandLineA(); }
  // The ANSI call is reached as ::GetEnvironmentStrings because windows_api.h drops the macro of
  // that name; the block it returns goes back through FreeEnvironmentStringsA.
  char* GetEnvironmentStringsA() override { return ::GetEnvironmentStrings(); }
  BOOL FreeEnvironmentStringsA(char* block) override { return ::FreeEnvironmentStringsA(block); }
  HMODULE GetModuleHandleA(const char* name) override { return ::GetModuleHandleA(name); }

  // A failure comes back as TLS_OUT_OF_INDEXES, which has the same value as the platform's
  // constant the caller tests against.
  DWORD TlsAlloc() override { return static_cast<DWORD>(::TlsAlloc()); }
  BOOL TlsSetValue(DWORD index, void* value) override { return ::TlsSetValue(index, value); }
  void* TlsGetValue(DWORD index) override { return ::TlsGetValue(index); }
  BOOL TlsFree(DWORD index) override { return ::TlsFree(index); }
  void* GlobalAlloc(UINT flags, std::size_t bytes) override { return ::GlobalAlloc(flags, bytes); }
  void* GlobalFree(void* memory) override { return ::GlobalFree(memory); }

  // Uses the same EndProcess as the input role's lost-console path, so both ways out end the
  // process alike.
  [[noreturn]] void ExitProcess(UINT code) override { EndProcess(code); }
};

}  // namespace

// One instance serves the whole process, built on first use.
ProcessServices& ProcessRole() {
  static WindowsProcess process;
  return process;
}

}  // namespace mirvane::platform::win32
