/*
 * Plays every platform role in memory for tests. Each call is logged as "Name(args)" through
 * Record before it is checked, then served from a ScreenBuffer, an input queue, handle tables,
 * modes, an environment, TLS slots and tracked memory and OLE-string blocks. When the program
 * would block (repeated empty peeks, a read on an empty queue, a Sleep with nothing to do), Starve
 * runs the next queued action. With no action left, it exits through ExitProcess, which throws
 * ProcessExit.
 */
#include "platform/memory_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/key_records.h"
#include "platform/emulated/ole_strings.h"

namespace mirvane::platform {
namespace {

// Each entry ends in its own NUL. The constructor's sizeof - 1 drops the literal's implicit NUL,
// so environment_ ends with the NUL after the last entry.
constexpr char kDefaultEnvironment[] = "PATH=C:\\Windows\0TEMP=C:\\Temp\0";

std::string Hex(unsigned value, int digits = 1) {
  char text[16];
  // The width pads with zeros: Hex(7, 2) gives "0x07", and Hex(0x1F) gives "0x1F".
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

// "Name(a,b,c)" from the pieces.
template <typename... Pieces>
std::string Call(std::string_view name, const Pieces&... pieces) {
  std::string call(name);
  call += '(';
  // The fold puts a comma before every piece but the first: Call("F", "a", "b") gives "F(a,b)",
  // and Call("Sleep", "10") gives "Sleep(10)".
  bool first = true;
  ((call += (first ? "" : ","), call += pieces, first = false), ...);
  call += ')';
  return call;
}

std::string Number(long long value) { return std::to_string(value); }

std::string RectText(const SMALL_RECT& r) {
  return Number(r.Left) + "," + Number(r.Top) + "," + Number(r.Right) + "," + Number(r.Bottom);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Folds ASCII letters only. The four-iterator std::equal returns false when the lengths differ.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

MemoryHost::MemoryHost(int columns, int rows)
    : screen_(columns, rows), environment_(kDefaultEnvironment, sizeof kDefaultEnvironment - 1) {
  // The four fixed handles start as consoles. SetConsole can later mark one as not a console.
  for (HANDLE handle : {kStandardInput, kStandardOutput, kStandardError, kConsoleInput}) {
    isConsole_[handle] = true;
  }
  standardHandles_[STD_INPUT_HANDLE] = kStandardInput;
  standardHandles_[STD_OUTPUT_HANDLE] = kStandardOutput;
  standardHandles_[STD_ERROR_HANDLE] = kStandardError;
}

MemoryHost::~MemoryHost() = default;

// ---- Screen, for assertions ---------------------------------------------------------------------

std::string MemoryHost::Row(int row) const {
  // Rows are 1-based here, while ScreenBuffer::At takes 0-based rows.
  if (row < 1 || row > screen_.Rows()) throw std::out_of_range(std::string("no row ").append(Number(row)));
  std::string text;
  for (int column = 0; column < screen_.Columns(); ++column) {
    text += static_cast<char>(screen_.At(column, row - 1).character);
  }
  return text;
}

std::string MemoryHost::RowTrimmed(int row) const {
  std::string text = Row(row);
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<WORD> MemoryHost::RowAttributes(int row) const {
  if (row < 1 || row > screen_.Rows()) throw std::out_of_range(std::string("no row ").append(Number(row)));
  std::vector<WORD> attributes;
  for (int column = 0; column < screen_.Columns(); ++column) {
    attributes.push_back(screen_.At(column, row - 1).attribute);
  }
  return attributes;
}

std::vector<std::string> MemoryHost::Rows() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen_.Rows(); ++row) rows.push_back(Row(row));
  return rows;
}

// ---- Keyboard -----------------------------------------------------------------------------------

void MemoryHost::PressKey(std::uint8_t character, WORD scanCode, DWORD state) {
  // Every press queues a key-down record followed by its key-up.
  Queue(KeyDown(character, scanCode, state));
  Queue(KeyUp(character, scanCode, state));
}

void MemoryHost::Type(std::string_view text) {
  for (char byte : text) {
    const auto character = static_cast<std::uint8_t>(byte);
    if (const std::optional<UsKey> key = UsKeyFor(character)) {
      PressKey(character, key->scanCode, key->ControlKeyState());
    } else {
      // Bytes with no US key are pressed with scan code 0.
      PressKey(character, 0);
    }
  }
}

// ---- Call log and handles -----------------------------------------------------------------------

std::vector<std::string> MemoryHost::CallsNamed(std::string_view name) const {
  std::vector<std::string> named;
  for (const std::string& call : calls_) {
    // The name must be followed by '(', so "Sleep" does not match "SleepEx(...)", but it does
    // match "SysFreeString(null)" for "SysFreeString".
    if (call.size() > name.size() && call.compare(0, name.size(), name) == 0 &&
        call[name.size()] == '(') {
      named.push_back(call);
    }
  }
  return named;
}

int MemoryHost::Count(std::string_view name) const {
  return static_cast<int>(CallsNamed(name).size());
}

void MemoryHost::SetConsole(HANDLE handle, bool isConsole) { isConsole_[handle] = isConsole; }

void MemoryHost::SetStandardHandle(DWORD which, HANDLE handle) { standardHandles_[which] = handle; }

std::string MemoryHost::HandleName(HANDLE handle) const {
  if (handle == kStandardInput) return "stdin";
  if (handle == kStandardOutput) return "stdout";
  if (handle == kStandardError) return "stderr";
  if (handle == kConsoleInput) return "conin";
  if (handle == nullptr) return "null";
  if (handle == INVALID_HANDLE_VALUE) return "invalid";
  // Any other handle is shown as hex of its value cut to unsigned.
  return Hex(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(handle)));
}

bool MemoryHost::IsConsole(HANDLE handle) const {
  const auto found = isConsole_.find(handle);
  return found != isConsole_.end() && found->second;
}

bool MemoryHost::IsScreen(HANDLE handle) const {
  // Screen calls are tied to the stdout and stderr handle values themselves. Rebinding a standard
  // handle does not change which handles count.
  return (handle == kStandardOutput || handle == kStandardError) && IsConsole(handle);
}

bool MemoryHost::IsInput(HANDLE handle) const {
  return (handle == kStandardInput || handle == kConsoleInput) && IsConsole(handle);
}

// ---- Screen side --------------------------------------------------------------------------------

BOOL MemoryHost::GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) {
  // Logging comes first, so failed calls also appear in the log.
  Record(Call("GetConsoleScreenBufferInfo", HandleName(screen)));
  if (!IsScreen(screen)) return FALSE;
  *info = screen_.Info();
  return TRUE;
}

BOOL MemoryHost::SetConsoleCursorPosition(HANDLE screen, COORD position) {
  Record(Call("SetConsoleCursorPosition", HandleName(screen), Number(position.X),
              Number(position.Y)));
  // && binds before ?:, so both the handle check and the cursor check choose TRUE.
  return IsScreen(screen) && screen_.SetCursorPosition(position) ? TRUE : FALSE;
}

BOOL MemoryHost::WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                                     COORD bufferCoord, SMALL_RECT* writeRegion) {
  // The region is logged as requested, before WriteOutput replaces it with the rectangle written.
  Record(Call("WriteConsoleOutputA", HandleName(screen),
              Number(bufferSize.X) + "x" + Number(bufferSize.Y), Number(bufferCoord.X),
              Number(bufferCoord.Y), RectText(*writeRegion)));
  if (!IsScreen(screen)) return FALSE;
  return screen_.WriteOutput(buffer, bufferSize, bufferCoord, writeRegion) ? TRUE : FALSE;
}

BOOL MemoryHost::ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll,
                                            const SMALL_RECT* clip, COORD destination,
                                            const CHAR_INFO* fill) {
  Record(Call("ScrollConsoleScreenBufferA", HandleName(screen), RectText(*scroll),
              clip != nullptr ? RectText(*clip) : std::string("-"), Number(destination.X),
              Number(destination.Y), Hex(static_cast<std::uint8_t>(fill->Char.AsciiChar), 2),
              Hex(fill->Attributes, 2)));
  if (!IsScreen(screen)) return FALSE;
  return screen_.Scroll(*scroll, clip, destination, *fill) ? TRUE : FALSE;
}

BOOL MemoryHost::FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length,
                                             COORD start, DWORD* written) {
  const auto byte = static_cast<std::uint8_t>(character);
  Record(Call("FillConsoleOutputCharacterA", HandleName(screen), Hex(byte, 2), Number(length),
              Number(start.X), Number(start.Y)));
  *written = 0;
  if (!IsScreen(screen)) return FALSE;
  // A start outside the buffer fails the call and leaves *written at 0.
  if (start.X < 0 || start.X >= screen_.Columns() || start.Y < 0 || start.Y >= screen_.Rows()) {
    return FALSE;
  }
  *written = screen_.FillCharacter(byte, length, start);
  return TRUE;
}

BOOL MemoryHost::FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length,
                                            COORD start, DWORD* written) {
  Record(Call("FillConsoleOutputAttribute", HandleName(screen), Hex(attribute, 2), Number(length),
              Number(start.X), Number(start.Y)));
  *written = 0;
  if (!IsScreen(screen)) return FALSE;
  if (start.X < 0 || start.X >= screen_.Columns() || start.Y < 0 || start.Y >= screen_.Rows()) {
    return FALSE;
  }
  *written = screen_.FillAttribute(attribute, length, start);
  return TRUE;
}

BOOL MemoryHost::SetConsoleTextAttribute(HANDLE screen, WORD attribute) {
  Record(Call("SetConsoleTextAttribute", HandleName(screen), Hex(attribute, 2)));
  if (!IsScreen(screen)) return FALSE;
  screen_.SetDefaultAttribute(attribute);
  return TRUE;
}

BOOL MemoryHost::GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) {
  Record(Call("GetConsoleCursorInfo", HandleName(screen)));
  // A per-handle report overrides the screen. An empty entry makes the call fail, and a filled one
  // is returned even for a handle that is not a screen.
  if (const auto report = cursorInfoReports_.find(screen); report != cursorInfoReports_.end()) {
    if (!report->second) return FALSE;
    *info = *report->second;
    return TRUE;
  }
  if (!IsScreen(screen)) return FALSE;
  *info = screen_.CursorInfo();
  return TRUE;
}

BOOL MemoryHost::SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) {
  Record(Call("SetConsoleCursorInfo", HandleName(screen), Number(info->dwSize),
              Number(info->bVisible)));
  return IsScreen(screen) && screen_.SetCursorInfo(*info) ? TRUE : FALSE;
}

// ---- Input side and waiting ---------------------------------------------------------------------

BOOL MemoryHost::PeekConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) {
  Record(Call("PeekConsoleInputA", HandleName(input), Number(length)));
  *read = IsInput(input) ? input_.Peek(buffer, length) : 0;
  lastPeekFoundNothing_ = *read == 0;
  // Empty peeks are counted in a row, and any peek that finds records resets the count. After
  // kMaxEmptyPeeks of them Starve runs, so a busy polling loop cannot spin forever.
  if (*read != 0) {
    emptyPeeks_ = 0;
  } else if (++emptyPeeks_ >= kMaxEmptyPeeks) {
    Starve();
  }
  return IsInput(input) ? TRUE : FALSE;
}

BOOL MemoryHost::ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length, DWORD* read) {
  Record(Call("ReadConsoleInputA", HandleName(input), Number(length)));
  *read = 0;
  if (!IsInput(input)) return FALSE;
  // The real call blocks on an empty queue; here that is a wait that could never end.
  if (input_.Empty()) Starve();
  *read = input_.Read(buffer, length);
  return TRUE;
}

void MemoryHost::Sleep(DWORD milliseconds) {
  Record(Call("Sleep", Number(milliseconds)));
  ++sleepCount_;
  emptyPeeks_ = 0;
  // In a Peek-then-Sleep polling loop, the first Sleep after an empty peek starves even if records
  // were queued since.
  if (input_.Empty() || lastPeekFoundNothing_) Starve();
}

void MemoryHost::Starve() {
  // Actions run one per starvation, in the order queued. Afterwards the waiting state is cleared,
  // so the program gets a fresh round of peeks.
  if (!starveActions_.empty()) {
    const auto action = std::move(starveActions_.front());
    starveActions_.pop_front();
    action(*this);
    lastPeekFoundNothing_ = false;
    emptyPeeks_ = 0;
    return;
  }
  starved_ = true;
  // ExitProcess throws, so nothing after Starve runs in the caller.
  ExitProcess(kStarvedExitCode);
}

BOOL MemoryHost::MessageBeep(UINT type) {
  Record(Call("MessageBeep", Number(type)));
  ++beepCount_;
  return TRUE;
}

// ---- Process services ---------------------------------------------------------------------------

HRESULT MemoryHost::CoInitialize(void* reserved) {
  Record(Call("CoInitialize", reserved != nullptr ? std::string("reserved") : std::string()));
  // comDepth_ counts CoInitialize calls minus CoUninitialize calls. Every CoInitialize returns 0,
  // that is S_OK.
  ++comDepth_;
  return 0;
}

void MemoryHost::CoUninitialize() {
  Record("CoUninitialize()");
  --comDepth_;
}

HANDLE MemoryHost::GetStdHandle(DWORD which) {
  const char* name = which == STD_INPUT_HANDLE    ? "STD_INPUT_HANDLE"
                     : which == STD_OUTPUT_HANDLE ? "STD_OUTPUT_HANDLE"
                     : which == STD_ERROR_HANDLE  ? "STD_ERROR_HANDLE"
                                                  : "?";
  Record(Call("GetStdHandle", std::string(name)));
  const auto found = standardHandles_.find(which);
  // An unknown selector gives INVALID_HANDLE_VALUE. SetStandardHandle can rebind any selector.
  return found != standardHandles_.end() ? found->second : INVALID_HANDLE_VALUE;
}

HANDLE MemoryHost::CreateFileA(const char* name, DWORD access, DWORD share, void* security,
                               DWORD disposition, DWORD flags, HANDLE templateFile) {
  std::string call = Call("CreateFileA", Quoted(name != nullptr ? name : ""), Hex(access),
                          Hex(share), Number(disposition), Hex(flags));
  if (security != nullptr || templateFile != nullptr) call += " with security or template";
  Record(call);
  // Only "CONIN$", in any letter case, opens. Every other name fails.
  if (name != nullptr && SameNameIgnoringCase(name, "CONIN$")) return kConsoleInput;
  return INVALID_HANDLE_VALUE;
}

BOOL MemoryHost::GetConsoleMode(HANDLE handle, DWORD* mode) {
  Record(Call("GetConsoleMode", HandleName(handle)));
  if (!IsConsole(handle)) return FALSE;
  *mode = handle == kStandardInput || handle == kConsoleInput ? inputMode_ : outputMode_;
  return TRUE;
}

BOOL MemoryHost::SetConsoleMode(HANDLE handle, DWORD mode) {
  Record(Call("SetConsoleMode", HandleName(handle), Hex(mode)));
  if (!IsConsole(handle)) return FALSE;
  (handle == kStandardInput || handle == kConsoleInput ? inputMode_ : outputMode_) = mode;
  return TRUE;
}

void MemoryHost::GetStartupInfoA(STARTUPINFOA* info) {
  Record("GetStartupInfoA()");
  *info = startupInfo_;
}

const char* MemoryHost::GetCommandLineA() {
  Record("GetCommandLineA()");
  return commandLine_.c_str();
}

char* MemoryHost::GetEnvironmentStringsA() {
  Record("GetEnvironmentStringsA()");
  auto block = std::make_unique<char[]>(environment_.size() + 2);  // zeroed: the closing NULs
  std::memcpy(block.get(), environment_.data(), environment_.size());
  char* handedOut = block.get();
  // The block is kept under its address until FreeEnvironmentStringsA, so every call hands out a
  // separate copy.
  environmentBlocks_[handedOut] = std::move(block);
  return handedOut;
}

BOOL MemoryHost::FreeEnvironmentStringsA(char* block) {
  Record("FreeEnvironmentStringsA()");
  // A second free of the same block, or a pointer this host did not hand out, counts as a bad
  // free.
  if (environmentBlocks_.erase(block) == 0) {
    ++badFrees_;
    return FALSE;
  }
  return TRUE;
}

HMODULE MemoryHost::GetModuleHandleA(const char* name) {
  Record(Call("GetModuleHandleA", name != nullptr ? Quoted(name) : std::string("null")));
  // Only a null name, the program's own module, yields kInstance. Every named module is reported
  // as not loaded.
  return name == nullptr ? kInstance : nullptr;
}

DWORD MemoryHost::TlsAlloc() {
  Record("TlsAlloc()");
  // failTlsAlloc_ makes allocation fail as if indexes had run out. Otherwise indexes come from a
  // counter and are not reused after TlsFree.
  if (failTlsAlloc_) return TLS_OUT_OF_INDEXES;
  const DWORD index = nextTlsIndex_++;
  tlsSlots_[index] = nullptr;
  return index;
}

BOOL MemoryHost::TlsSetValue(DWORD index, void* value) {
  Record(Call("TlsSetValue", Number(index)));
  const auto slot = tlsSlots_.find(index);
  if (slot == tlsSlots_.end()) return FALSE;
  slot->second = value;
  return TRUE;
}

void* MemoryHost::TlsGetValue(DWORD index) {
  Record(Call("TlsGetValue", Number(index)));
  const auto slot = tlsSlots_.find(index);
  return slot != tlsSlots_.end() ? slot->second : nullptr;
}

BOOL MemoryHost::TlsFree(DWORD index) {
  Record(Call("TlsFree", Number(index)));
  return tlsSlots_.erase(index) != 0 ? TRUE : FALSE;
}

void* MemoryHost::GlobalAlloc(UINT flags, std::size_t bytes) {
  Record(Call("GlobalAlloc", Hex(flags), Number(static_cast<long long>(bytes))));
  if (failGlobalAlloc_) return nullptr;
  // A zero-byte request still gets a one-byte block, so it has a distinct non-null address to key
  // the map. Only the requested bytes are filled below.
  auto block = std::make_unique<std::byte[]>(std::max<std::size_t>(bytes, 1));
  constexpr UINT kZeroInit = 0x0040;
  // Memory asked for without zeroing is not zero, so that code relying on it shows.
  if ((flags & kZeroInit) == 0) std::fill_n(block.get(), bytes, std::byte{0xCD});
  void* handedOut = block.get();
  globalBlocks_[handedOut] = std::move(block);
  return handedOut;
}

void* MemoryHost::GlobalFree(void* memory) {
  Record("GlobalFree()");
  if (memory == nullptr) return nullptr;
  // As with Win32 GlobalFree, null means success, and the pointer comes back on failure.
  if (globalBlocks_.erase(memory) == 0) {
    ++badFrees_;
    return memory;
  }
  return nullptr;
}

void MemoryHost::ExitProcess(UINT code) {
  Record(Call("ExitProcess", Number(code)));
  exitCode_ = code;
  // Throwing instead of ending lets a test catch ProcessExit and inspect the host. Destructors run
  // while the exception unwinds.
  throw ProcessExit{code};
}

// ---- OLE strings --------------------------------------------------------------------------------

BSTR MemoryHost::AllocateOleString(std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  // The length prefix, the bytes, and two NULs (a wide terminator, as the real allocator adds).
  auto block = std::make_unique<char[]>(sizeof length + text.size() + 2);
  std::memcpy(block.get(), &length, sizeof length);
  std::memcpy(block.get() + sizeof length, text.data(), text.size());
  BSTR handedOut = block.get() + sizeof length;
  oleStrings_[handedOut] = std::move(block);
  return handedOut;
}

// Reads the length from the prefix, so it works for these strings and for NewOleString's. A null
// string gives "".
std::string MemoryHost::OleText(BSTR text) { return std::string(emulated::OleStringBytes(text)); }

BSTR MemoryHost::SysAllocStringByteLen(const char* bytes, UINT length) {
  // With null bytes, the log shows "null" and the length, and the string is that many zero bytes.
  // Otherwise only the quoted text is logged.
  if (bytes == nullptr) {
    Record(Call("SysAllocStringByteLen", std::string("null"), Number(length)));
    return AllocateOleString(std::string(length, '\0'));
  }
  const std::string_view text(bytes, length);
  Record(Call("SysAllocStringByteLen", Quoted(text)));
  return AllocateOleString(text);
}

void MemoryHost::SysFreeString(BSTR text) {
  if (text == nullptr) {
    Record("SysFreeString(null)");
    return;
  }
  // Only strings made by AllocateOleString are known. Any other pointer is counted as a bad free
  // and left alone.
  const auto found = oleStrings_.find(text);
  if (found == oleStrings_.end()) {
    Record("SysFreeString(unknown)");
    ++badFrees_;
    return;
  }
  Record(Call("SysFreeString", Quoted(OleText(text))));
  oleStrings_.erase(found);
}

// ---- The window library -------------------------------------------------------------------------

std::int32_t MemoryHost::InitConsoleTools(HINSTANCE instance, std::int32_t a, std::int32_t b,
                                          std::int32_t c, std::int32_t* d, std::int32_t e) {
  const std::string instanceName =
      instance == kInstance ? std::string("instance")
                            : Hex(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(instance)));
  // d is logged as "*" followed by the value it points to, or "null".
  Record(Call("InitConsoleTools", instanceName, Number(a), Number(b), Number(c),
              d != nullptr ? std::string("*").append(Number(*d)) : std::string("null"), Number(e)));
  return 1;
}

std::int32_t MemoryHost::ConsoleToolBar(std::int32_t a, std::int32_t b) {
  Record(Call("ConsoleToolBar", Number(a), Number(b)));
  return 1;
}

BSTR MemoryHost::ConsoleTitle(BSTR title) {
  const std::string text = OleText(title);
  Record(Call("ConsoleTitle", Quoted(text)));
  // The previous title comes back as a new OLE string tracked in oleStrings_, to be given back
  // with SysFreeString. The title passed in is only read and is not freed.
  BSTR old = AllocateOleString(title_);
  title_ = text;
  return old;
}

std::int32_t MemoryHost::ConsoleIcon(std::int32_t icon) {
  Record(Call("ConsoleIcon", Number(icon)));
  return 1;
}

std::int32_t MemoryHost::DeleteWindowMenuItem(std::int32_t item) {
  Record(Call("DeleteWindowMenuItem", Number(item)));
  return 1;
}

std::int32_t MemoryHost::Console80x(std::int32_t rows) {
  Record(Call("Console80x", Number(rows)));
  // The range check comes before Resize, whose assertion requires 1 to 0x7FFF. The width is always
  // 80.
  if (rows < 1 || rows > 0x7FFF) return 0;
  screen_.Resize(80, rows);
  return 1;
}

std::int32_t MemoryHost::ConsoleMove(std::int32_t x, std::int32_t y) {
  Record(Call("ConsoleMove", Number(x), Number(y)));
  return 1;
}

std::int32_t MemoryHost::ConsoleMessageBox(BSTR text, std::int32_t a, BSTR caption, std::int32_t b,
                                           std::int32_t c) {
  MessageBoxShown shown{OleText(text), OleText(caption)};
  Record(Call("ConsoleMessageBox", Quoted(shown.text), Number(a), Quoted(shown.caption), Number(b),
              Number(c)));
  messageBoxes_.push_back(shown);
  // The callback runs after the box is recorded and can act as the user, for instance by queuing
  // keys. The result is 1 whatever it does.
  if (onMessageBox_) onMessageBox_(*this, shown);
  return 1;  // OK
}

}  // namespace mirvane::platform
