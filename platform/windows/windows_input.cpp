// The console input of the Windows host.
#include "platform/windows/windows_api.h"

#include <algorithm>

#include "platform/windows/console_state.h"
#include "platform/windows/records.h"
#include "platform/windows/staging.h"
#include "platform/windows/windows_host.h"

namespace mirvane::platform::win32 {
namespace {

// The keyboard layer looks at and takes one record per call.
constexpr std::size_t kStagedRecords = 1;

// The exit code when the console input can never be read again (console closed or never there).
constexpr UINT kConsoleLostExitCode = 1;

// The failures of a console read that no retry can mend: the handle is not (or no longer) a console
// input, or the console behind it has closed.
bool ConsoleInputLost(::DWORD error) {
  return error == ERROR_INVALID_HANDLE || error == ERROR_BROKEN_PIPE ||
         error == ERROR_PIPE_NOT_CONNECTED;
}

// Peeks or reads (call) up to length records into buffer through the staging area. With
// endIfLost, a console input gone for good ends the process.
template <typename Call>
BOOL TakeRecords(Call call, HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read,
                 bool endIfLost) {
  Staging<::INPUT_RECORD, kStagedRecords> records(length);
  ::DWORD count = 0;
  const BOOL ok = call(input, records.data(), length, &count);
  if (ok == 0 && endIfLost && ConsoleInputLost(::GetLastError())) {
    EndProcess(kConsoleLostExitCode);
  }
  const ::DWORD copied = buffer != nullptr ? std::min<::DWORD>(count, length) : 0;
  for (::DWORD i = 0; i < copied; ++i) buffer[i] = FromWindows(records.data()[i]);
  if (read != nullptr) *read = static_cast<DWORD>(copied);
  return ok;
}

class WindowsInput final : public ConsoleInput {
 public:
  BOOL PeekConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override {
    return TakeRecords(::PeekConsoleInputA, input, buffer, length, read, true);
  }

  BOOL ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) override {
    return TakeRecords(::ReadConsoleInputA, input, buffer, length, read, false);
  }

  void Sleep(DWORD milliseconds) override { ::Sleep(milliseconds); }

  BOOL MessageBeep(UINT type) override { return ::MessageBeep(type); }
};

}  // namespace

ConsoleInput& InputRole() {
  static WindowsInput input;
  return input;
}

}  // namespace mirvane::platform::win32
