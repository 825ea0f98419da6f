/*
 * Carries out the console-window library without a window. OLE strings come from ole_strings.h.
 * Entries with nothing to act on return 0 at once. Title, icon, resize and message box go to the
 * host's hooks when they are set.
 */
#include "platform/emulated/emulated_window_library.h"

#include <utility>

#include "platform/emulated/ole_strings.h"

namespace mirvane::platform::emulated {

EmulatedWindowLibrary::EmulatedWindowLibrary(WindowLibraryHooks hooks) : hooks_(std::move(hooks)) {}

BSTR EmulatedWindowLibrary::SysAllocStringByteLen(const char* bytes, UINT length) {
  return NewOleString(bytes, length);
}

void EmulatedWindowLibrary::SysFreeString(BSTR text) { FreeOleString(text); }

std::int32_t EmulatedWindowLibrary::InitConsoleTools(HINSTANCE, std::int32_t, std::int32_t,
                                                     std::int32_t, std::int32_t*, std::int32_t) {
  return 0;
}

std::int32_t EmulatedWindowLibrary::ConsoleToolBar(std::int32_t, std::int32_t) { return 0; }

BSTR EmulatedWindowLibrary::ConsoleTitle(BSTR title) {
  const std::string_view text = OleStringBytes(title);
  std::string previous;
  // The hook shows the title and supplies the old one. Without it, title_ holds the title, and the
  // string swapped out of it is returned.
  if (hooks_.replaceTitle) {
    previous = hooks_.replaceTitle(text);
  } else {
    previous = std::exchange(title_, std::string(text));
  }
  // The previous title comes back as a new OLE string, which the caller frees with SysFreeString.
  // An empty previous title gives a string of length 0.
  return SysAllocStringByteLen(previous.data(), static_cast<UINT>(previous.size()));
}

std::int32_t EmulatedWindowLibrary::ConsoleIcon(std::int32_t icon) {
  if (hooks_.showIcon) hooks_.showIcon(icon);
  return 0;
}

std::int32_t EmulatedWindowLibrary::DeleteWindowMenuItem(std::int32_t) { return 0; }

std::int32_t EmulatedWindowLibrary::Console80x(std::int32_t rows) {
  // A row count outside 1 to 32767, or a missing resize hook, returns 0 without touching the
  // console.
  if (rows < 1 || rows > 0x7FFF || !hooks_.resize) return 0;
  return hooks_.resize(rows);
}

std::int32_t EmulatedWindowLibrary::ConsoleMove(std::int32_t, std::int32_t) { return 0; }

std::int32_t EmulatedWindowLibrary::ConsoleMessageBox(BSTR text, std::int32_t, BSTR caption,
                                                      std::int32_t, std::int32_t) {
  if (hooks_.showMessageBox) hooks_.showMessageBox(OleStringBytes(text), OleStringBytes(caption));
  // The box always reports 1, whether or not anyone was shown it.
  return 1;
}

}  // namespace mirvane::platform::emulated
