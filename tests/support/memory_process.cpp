/*
 * Fakes the process services in memory for tests: each call is first recorded in the shared
 * CallLog, then answered from state a test sets beforehand through the header's setters, or from
 * fixed defaults. Environment blocks and global memory live in maps keyed by the address handed
 * out, so a free is matched by address and anything unmatched bumps badFrees_. Thread slots are
 * passed on to threadSlots_. Console modes are two fields shared by handle kind, and ExitProcess
 * ends a run by throwing ProcessExit after storing the code.
 */
#include "tests/support/memory_process.h"

#include <algorithm>
#include <cstring>

namespace mirvane::test_support {
namespace {

// Two "name=value" entries, each ending in an explicit NUL; the literal also carries its own
// implicit terminator.
constexpr char kDefaultEnvironment[] = "PATH=C:\\Windows\0TEMP=C:\\Temp\0";

// The four-iterator std::equal returns false when the lengths differ, then compares byte by byte
// with only ASCII A-Z folded, so "conin$" matches "CONIN$" but "CONIN$ " does not.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

// sizeof minus one drops only the literal's implicit terminator, so environment_ keeps both
// embedded NULs. The three standard handles are mapped up front, and SetStandardHandle can later
// replace them or add others.
MemoryProcess::MemoryProcess(CallLog& log, const MemoryHandles& handles)
    : log_(log),
      handles_(handles),
      environment_(kDefaultEnvironment, sizeof kDefaultEnvironment - 1) {
  standardHandles_[STD_INPUT_HANDLE] = MemoryHandles::kStandardInput;
  standardHandles_[STD_OUTPUT_HANDLE] = MemoryHandles::kStandardOutput;
  standardHandles_[STD_ERROR_HANDLE] = MemoryHandles::kStandardError;
}

MemoryProcess::~MemoryProcess() = default;

HRESULT MemoryProcess::CoInitialize(void* reserved) {
  // Logs "reserved" for a non-null argument and an empty argument list otherwise.
  log_.Record(Call("CoInitialize", reserved != nullptr ? std::string("reserved") : std::string()));
  // Every call succeeds with 0 and deepens the count, so ComInitializations tells how many are
  // still open.
  ++comDepth_;
  return 0;
}

void MemoryProcess::CoUninitialize() {
  log_.Record("CoUninitialize()");
  // There is no floor, so an unmatched CoUninitialize leaves the count negative.
  --comDepth_;
}

HANDLE MemoryProcess::GetStdHandle(DWORD which) {
  // The constant's name for the log; any other value logs "?".
  const char* name = which == STD_INPUT_HANDLE    ? "STD_INPUT_HANDLE"
                     : which == STD_OUTPUT_HANDLE ? "STD_OUTPUT_HANDLE"
                     : which == STD_ERROR_HANDLE  ? "STD_ERROR_HANDLE"
                                                  : "?";
  log_.Record(Call("GetStdHandle", std::string(name)));
  const auto found = standardHandles_.find(which);
  // A kind with no entry gives INVALID_HANDLE_VALUE.
  return found != standardHandles_.end() ? found->second : INVALID_HANDLE_VALUE;
}

HANDLE MemoryProcess::CreateFileA(const char* name, DWORD access, DWORD share, void* security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile) {
  std::string call = Call("CreateFileA", Quoted(name != nullptr ? name : ""), Hex(access),
                          Hex(share), Number(disposition), Hex(flags));
  // Security attributes and the template are not looked at, only noted in the log.
  if (security != nullptr || templateFile != nullptr) call += " with security or template";
  log_.Record(call);
  // Only CONIN$ opens, in any letter case; every other name, and a null one, gives
  // INVALID_HANDLE_VALUE.
  if (name != nullptr && SameNameIgnoringCase(name, "CONIN$")) return MemoryHandles::kConsoleInput;
  return INVALID_HANDLE_VALUE;
}

// Returns a reference so Get and Set share one field per kind. Stdin and CONIN$ map to inputMode_,
// and every other handle maps to outputMode_, so callers must check IsConsole first.
DWORD& MemoryProcess::ModeOf(HANDLE handle) {
  const bool input =
      handle == MemoryHandles::kStandardInput || handle == MemoryHandles::kConsoleInput;
  return input ? inputMode_ : outputMode_;
}

BOOL MemoryProcess::GetConsoleMode(HANDLE handle, DWORD* mode) {
  log_.Record(Call("GetConsoleMode", handles_.Name(handle)));
  // A non-console handle fails before ModeOf is reached, and *mode is left untouched.
  if (!handles_.IsConsole(handle)) return FALSE;
  *mode = ModeOf(handle);
  return TRUE;
}

BOOL MemoryProcess::SetConsoleMode(HANDLE handle, DWORD mode) {
  log_.Record(Call("SetConsoleMode", handles_.Name(handle), Hex(mode)));
  if (!handles_.IsConsole(handle)) return FALSE;
  // Setting stdin's mode also changes what CONIN$ reports, because the two share one field.
  ModeOf(handle) = mode;
  return TRUE;
}

void MemoryProcess::GetStartupInfoA(STARTUPINFOA* info) {
  log_.Record("GetStartupInfoA()");
  *info = startupInfo_;
}

const char* MemoryProcess::GetCommandLineA() {
  log_.Record("GetCommandLineA()");
  // The pointer stays valid until the next SetCommandLine changes commandLine_.
  return commandLine_.c_str();
}

char* MemoryProcess::GetEnvironmentStringsA() {
  log_.Record("GetEnvironmentStringsA()");
  // make_unique<char[]> value-initialises, so the two extra bytes are zero. The default
  // environment therefore ends in its last entry's NUL plus two more, and an empty environment
  // gives a block of just two NULs.
  auto block = std::make_unique<char[]>(environment_.size() + 2);  // zeroed: the closing NULs
  std::memcpy(block.get(), environment_.data(), environment_.size());
  char* handedOut = block.get();
  // Each call hands out a fresh block, keyed by its address so FreeEnvironmentStringsA can match
  // it.
  environmentBlocks_[handedOut] = std::move(block);
  return handedOut;
}

BOOL MemoryProcess::FreeEnvironmentStringsA(char* block) {
  log_.Record("FreeEnvironmentStringsA()");
  // A pointer never handed out, or freed already, is counted in badFrees_ and fails.
  if (environmentBlocks_.erase(block) == 0) {
    ++badFrees_;
    return FALSE;
  }
  return TRUE;
}

HMODULE MemoryProcess::GetModuleHandleA(const char* name) {
  log_.Record(Call("GetModuleHandleA", name != nullptr ? Quoted(name) : std::string("null")));
  // Only the null name gives kInstance; any named module is reported absent with nullptr.
  return name == nullptr ? kInstance : nullptr;
}

DWORD MemoryProcess::TlsAlloc() {
  log_.Record("TlsAlloc()");
  // With failTlsAlloc_ set no slot is taken, so LiveTlsSlots does not change.
  return failTlsAlloc_ ? TLS_OUT_OF_INDEXES : threadSlots_.Alloc();
}

BOOL MemoryProcess::TlsSetValue(DWORD index, void* value) {
  log_.Record(Call("TlsSetValue", Number(index)));
  return threadSlots_.SetValue(index, value) ? TRUE : FALSE;
}

void* MemoryProcess::TlsGetValue(DWORD index) {
  log_.Record(Call("TlsGetValue", Number(index)));
  return threadSlots_.GetValue(index);
}

BOOL MemoryProcess::TlsFree(DWORD index) {
  log_.Record(Call("TlsFree", Number(index)));
  return threadSlots_.Free(index) ? TRUE : FALSE;
}

void* MemoryProcess::GlobalAlloc(UINT flags, std::size_t bytes) {
  log_.Record(Call("GlobalAlloc", Hex(flags), Number(static_cast<long long>(bytes))));
  if (failGlobalAlloc_) return nullptr;
  // At least one byte, so a zero-byte request still gets its own address to key the map.
  auto block = std::make_unique<std::byte[]>(std::max<std::size_t>(bytes, 1));
  // Memory asked for without zeroing is not zero, so that code relying on it shows.
  if ((flags & GPTR) == 0) std::fill_n(block.get(), bytes, std::byte{0xCD});
  void* handedOut = block.get();
  // The map owns the block until GlobalFree; blocks still here show in LiveGlobalBlocks.
  globalBlocks_[handedOut] = std::move(block);
  return handedOut;
}

void* MemoryProcess::GlobalFree(void* memory) {
  log_.Record("GlobalFree()");
  // Freeing null is accepted and not counted.
  if (memory == nullptr) return nullptr;
  if (globalBlocks_.erase(memory) == 0) {
    ++badFrees_;
    // An unknown pointer comes back unchanged as the failure result, and the bad free is counted.
    return memory;
  }
  return nullptr;
}

void MemoryProcess::ExitProcess(UINT code) {
  log_.Record(Call("ExitProcess", Number(code)));
  // Stored before the throw, so ExitCode() reports it after the test catches ProcessExit.
  exitCode_ = code;
  throw ProcessExit{code};
}

}  // namespace mirvane::test_support
