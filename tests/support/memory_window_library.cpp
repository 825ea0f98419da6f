/*
 * Fakes the console-window library in memory. Each entry is logged with its arguments and most
 * just answer 1, while ConsoleTitle, Console80x and ConsoleMessageBox also change the kept title,
 * the shared screen buffer and the list of boxes shown. Every OLE string handed out goes through
 * AllocateOleString into oleStrings_, so SysFreeString can tell its own strings from unknown ones,
 * and the destructor releases whatever is left.
 */
#include "tests/support/memory_window_library.h"

#include "platform/emulated/ole_strings.h"
#include "tests/support/memory_process.h"

namespace mirvane::test_support {
namespace {

// Copies what OleStringBytes gives into a std::string, for the log and the records.
std::string TextOf(BSTR text) { return std::string(emulated::OleStringBytes(text)); }

}  // namespace

MemoryWindowLibrary::MemoryWindowLibrary(CallLog& log, emulated::ScreenBuffer& screen)
    : log_(log), screen_(screen) {}

MemoryWindowLibrary::~MemoryWindowLibrary() {
  // Strings still held are released here, so LiveOleStrings must be read before destruction to see
  // them.
  for (BSTR text : oleStrings_) emulated::FreeOleString(text);
}

// ---- OLE strings --------------------------------------------------------------------------------

BSTR MemoryWindowLibrary::AllocateOleString(std::string_view text) {
  BSTR handedOut = emulated::NewOleString(text.data(), static_cast<UINT>(text.size()));
  // Recorded so SysFreeString can match the pointer later.
  oleStrings_.insert(handedOut);
  return handedOut;
}

BSTR MemoryWindowLibrary::SysAllocStringByteLen(const char* bytes, UINT length) {
  if (bytes == nullptr) {
    log_.Record(Call("SysAllocStringByteLen", std::string("null"), Number(length)));
    // A null source gives a string of length zero bytes instead of copied contents.
    return AllocateOleString(std::string(length, '\0'));
  }
  const std::string_view text(bytes, length);
  log_.Record(Call("SysAllocStringByteLen", Quoted(text)));
  return AllocateOleString(text);
}

void MemoryWindowLibrary::SysFreeString(BSTR text) {
  // Freeing null is logged but not counted as a bad free.
  if (text == nullptr) {
    log_.Record("SysFreeString(null)");
    return;
  }
  const auto found = oleStrings_.find(text);
  if (found == oleStrings_.end()) {
    log_.Record("SysFreeString(unknown)");
    // An address this library never handed out, or already freed, is counted and left alone.
    ++badFrees_;
    return;
  }
  // The text is read for the log before the string is released.
  log_.Record(Call("SysFreeString", Quoted(TextOf(text))));
  oleStrings_.erase(found);
  emulated::FreeOleString(text);
}

// ---- The library's entries ----------------------------------------------------------------------

std::int32_t MemoryWindowLibrary::InitConsoleTools(HINSTANCE instance, std::int32_t unknown1,
                                                   std::int32_t unknown2, std::int32_t unknown3,
                                                   std::int32_t* unknownVariable,
                                                   std::int32_t unknown4) {
  const std::string instanceName =
      instance == MemoryProcess::kInstance
          ? std::string("instance")
          : Hex(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(instance)));
  log_.Record(Call("InitConsoleTools", instanceName, Number(unknown1), Number(unknown2),
                   Number(unknown3),
                   unknownVariable != nullptr ? std::string("*").append(Number(*unknownVariable))
                                              : std::string("null"),
                   Number(unknown4)));
  return 1;
}

std::int32_t MemoryWindowLibrary::ConsoleToolBar(std::int32_t unknown1, std::int32_t unknown2) {
  log_.Record(Call("ConsoleToolBar", Number(unknown1), Number(unknown2)));
  return 1;
}

BSTR MemoryWindowLibrary::ConsoleTitle(BSTR title) {
  const std::string text = TextOf(title);
  log_.Record(Call("ConsoleTitle", Quoted(text)));
  // The previous title comes back as a new tracked string, so the caller owns it and must free it,
  // or LiveOleStrings stays raised.
  BSTR old = AllocateOleString(title_);
  title_ = text;
  return old;
}

std::int32_t MemoryWindowLibrary::ConsoleIcon(std::int32_t icon) {
  log_.Record(Call("ConsoleIcon", Number(icon)));
  return 1;
}

std::int32_t MemoryWindowLibrary::DeleteWindowMenuItem(std::int32_t item) {
  log_.Record(Call("DeleteWindowMenuItem", Number(item)));
  return 1;
}

std::int32_t MemoryWindowLibrary::Console80x(std::int32_t rows) {
  log_.Record(Call("Console80x", Number(rows)));
  // A row count outside 1 to 0x7FFF returns 0 and leaves the screen as it was; any other count
  // resizes it to 80 columns.
  if (rows < 1 || rows > 0x7FFF) return 0;
  screen_.Resize(80, rows);
  return 1;
}

std::int32_t MemoryWindowLibrary::ConsoleMove(std::int32_t x, std::int32_t y) {
  log_.Record(Call("ConsoleMove", Number(x), Number(y)));
  return 1;
}

std::int32_t MemoryWindowLibrary::ConsoleMessageBox(BSTR text, std::int32_t unknown1,
                                                    BSTR caption, std::int32_t unknown2,
                                                    std::int32_t unknown3) {
  MessageBoxShown shown{TextOf(text), TextOf(caption)};
  log_.Record(Call("ConsoleMessageBox", Quoted(shown.text), Number(unknown1),
                   Quoted(shown.caption), Number(unknown2), Number(unknown3)));
  // Recorded before the action runs, so the action already sees this box in MessageBoxes().
  messageBoxes_.push_back(shown);
  // With no action set, nothing runs.
  if (onMessageBox_) onMessageBox_(shown);
  return 1;  // OK
}

}  // namespace mirvane::test_support
