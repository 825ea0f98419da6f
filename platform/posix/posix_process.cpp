// The process services of the POSIX host: the standard handles and the console modes over the
// terminal (or none in plain-stream mode), the process's own command line and environment, thread
// storage for the one thread, memory from the C library, and an end that gives the terminal back.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/emulated/thread_slots.h"
#include "platform/posix/command_line.h"
#include "platform/posix/posix_host.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_session.h"

extern char** environ;

namespace mirvane::platform::posix {
namespace {

constexpr DWORD kProcessedInput = 0x1;  // ENABLE_PROCESSED_INPUT: Ctrl+C is a signal

class PosixProcess final : public ProcessServices {
 public:
  explicit PosixProcess(TerminalConsole& console)
      : console_(console), commandLine_(CommandLine()) {}

  HRESULT CoInitialize(void*) override { return 0; }
  void CoUninitialize() override {}

  HANDLE GetStdHandle(DWORD which) override {
    if (which == STD_INPUT_HANDLE) return kStandardInput;
    if (which == STD_OUTPUT_HANDLE) return kStandardOutput;
    if (which == STD_ERROR_HANDLE) return kStandardError;
    return INVALID_HANDLE_VALUE;
  }

  HANDLE CreateFileA(const char* name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) override {
    if (name == nullptr || std::strcmp(name, "CONIN$") != 0) return INVALID_HANDLE_VALUE;
    return kConsoleInput;
  }

  // A plain stream has no console at all.
  BOOL GetConsoleMode(HANDLE handle, DWORD* mode) override {
    if (console_.CurrentMode() == TerminalConsole::Mode::PlainStream || mode == nullptr) {
      return FALSE;
    }
    if (console_.IsInput(handle)) {
      *mode = inputMode_;
      return TRUE;
    }
    if ((handle == kStandardOutput && console_.ShowsOn(STDOUT_FILENO)) ||
        (handle == kStandardError && console_.ShowsOn(STDERR_FILENO))) {
      *mode = outputMode_;
      return TRUE;
    }
    return FALSE;
  }

  BOOL SetConsoleMode(HANDLE handle, DWORD mode) override {
    DWORD current;
    if (GetConsoleMode(handle, &current) == FALSE) return FALSE;
    if (console_.IsScreen(handle)) {
      outputMode_ = mode;
      return TRUE;
    }
    inputMode_ = mode;
    SetProcessedInput((mode & kProcessedInput) != 0);
    return TRUE;
  }

  void GetStartupInfoA(STARTUPINFOA* info) override { *info = STARTUPINFOA{}; }
  const char* GetCommandLineA() override { return commandLine_.c_str(); }

  char* GetEnvironmentStringsA() override {
    std::string block;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      block += *entry;
      block += '\0';
    }
    block += '\0';
    auto* copy = static_cast<char*>(std::malloc(block.size()));
    if (copy != nullptr) std::memcpy(copy, block.data(), block.size());
    return copy;
  }

  BOOL FreeEnvironmentStringsA(char* block) override {
    std::free(block);
    return TRUE;
  }

  // Any address of the program's own will do: nothing looks behind it.
  HMODULE GetModuleHandleA(const char*) override { return &commandLine_; }

  DWORD TlsAlloc() override { return threadSlots_.Alloc(); }
  BOOL TlsSetValue(DWORD index, void* value) override {
    return threadSlots_.SetValue(index, value) ? TRUE : FALSE;
  }
  void* TlsGetValue(DWORD index) override { return threadSlots_.GetValue(index); }
  BOOL TlsFree(DWORD index) override { return threadSlots_.Free(index) ? TRUE : FALSE; }

  void* GlobalAlloc(UINT flags, std::size_t bytes) override {
    return (flags & GPTR) != 0 ? std::calloc(1, bytes) : std::malloc(bytes);
  }
  void* GlobalFree(void* memory) override {
    std::free(memory);
    return nullptr;
  }

  [[noreturn]] void ExitProcess(UINT code) override { console_.End(code); }

 private:
  static constexpr DWORD kFreshInputMode = 0x1F7;
  static constexpr DWORD kFreshOutputMode = 0x3;

  TerminalConsole& console_;
  std::string commandLine_;
  DWORD inputMode_ = kFreshInputMode;
  DWORD outputMode_ = kFreshOutputMode;
  emulated::ThreadSlots threadSlots_;
};

}  // namespace

ProcessServices& ProcessRole() {
  static PosixProcess process{Terminal()};
  return process;
}

}  // namespace mirvane::platform::posix
