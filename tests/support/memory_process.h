// The in-memory host's process services: standard handles, console modes, start-up information,
// command line and environment as a test sets them; thread storage, global memory and environment
// blocks tracked, so that what a run leaves held or frees twice shows; an exit that throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/emulated/thread_slots.h"
#include "platform/process_services.h"
#include "tests/support/call_log.h"
#include "tests/support/memory_handles.h"

namespace mirvane::test_support {

using namespace platform;  // the Win32 names

// Thrown by the in-memory ExitProcess: the run ends, the test goes on.
struct ProcessExit {
  UINT code;
};

class MemoryProcess final : public ProcessServices {
 public:
  static inline const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});

  MemoryProcess(CallLog& log, const MemoryHandles& handles);
  ~MemoryProcess() override;

  // What GetStdHandle returns for STD_INPUT_HANDLE, STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
  void SetStandardHandle(DWORD which, HANDLE handle) { standardHandles_[which] = handle; }
  // The console modes, shared by the handles on the same console object (stdin and conin; stdout
  // and stderr). They start as 0x1F7 and 0x3, a fresh console's.
  DWORD InputMode() const { return inputMode_; }
  DWORD OutputMode() const { return outputMode_; }
  void SetInputMode(DWORD mode) { inputMode_ = mode; }
  void SetOutputMode(DWORD mode) { outputMode_ = mode; }

  STARTUPINFOA& StartupInfo() { return startupInfo_; }
  void SetCommandLine(std::string line) { commandLine_ = std::move(line); }
  // The environment as NUL-separated "name=value" strings; the block handed out adds the final NUL.
  void SetEnvironment(std::string strings) { environment_ = std::move(strings); }
  void FailTlsAlloc(bool fail) { failTlsAlloc_ = fail; }
  void FailGlobalAlloc(bool fail) { failGlobalAlloc_ = fail; }
  std::optional<UINT> ExitCode() const { return exitCode_; }

  // What is still held: blocks handed out and not given back.
  int LiveEnvironmentBlocks() const { return static_cast<int>(environmentBlocks_.size()); }
  int LiveTlsSlots() const { return static_cast<int>(threadSlots_.Live()); }
  int LiveGlobalBlocks() const { return static_cast<int>(globalBlocks_.size()); }
  // Frees of blocks this host never handed out (or handed out and took back already).
  int BadFrees() const { return badFrees_; }
  int ComInitializations() const { return comDepth_; }  // CoInitialize minus CoUninitialize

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
  // Logs, keeps the code and throws ProcessExit.
  [[noreturn]] void ExitProcess(UINT code) override;

 private:
  DWORD& ModeOf(HANDLE handle);

  CallLog& log_;
  const MemoryHandles& handles_;
  std::map<DWORD, HANDLE> standardHandles_;
  DWORD inputMode_ = 0x1F7;
  DWORD outputMode_ = 0x3;
  STARTUPINFOA startupInfo_;
  std::string commandLine_ = "mirvane.exe";
  std::string environment_;
  bool failTlsAlloc_ = false;
  bool failGlobalAlloc_ = false;
  std::optional<UINT> exitCode_;
  int badFrees_ = 0;
  int comDepth_ = 0;
  std::map<char*, std::unique_ptr<char[]>> environmentBlocks_;
  emulated::ThreadSlots threadSlots_;
  std::map<void*, std::unique_ptr<std::byte[]>> globalBlocks_;
};

}  // namespace mirvane::test_support
