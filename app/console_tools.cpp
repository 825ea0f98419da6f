/*
 * Wraps each window-library entry so that its caller gets the result only after the floating-point
 * control word has been reset to the runtime's value. Texts reach the library through LibraryText
 * holders scoped to the wrapper. Each holder frees its string when the wrapper returns, which is
 * after both the library call and the reload.
 */
#include "app/console_tools.h"

#include "platform/cpu/floating_point.h"
#include "platform/window_library.h"
#include "runtime/runtime.h"

namespace mirvane::app {
namespace {

using platform::BSTR;

platform::WindowLibrary& Library() { return platform::WindowLibraryHost(); }

// A text handed to the library: an OLE string that lives for one call.
class LibraryText {
 public:
  // The length goes over explicitly, since the bytes of a string_view need not end in a null.
  explicit LibraryText(std::string_view text)
      : text_(Library().SysAllocStringByteLen(text.data(),
                                              static_cast<platform::UINT>(text.size()))) {}
  ~LibraryText() { Library().SysFreeString(text_); }
  // Copying is deleted so that each string is freed exactly once, by its one holder.
  LibraryText(const LibraryText&) = delete;
  LibraryText& operator=(const LibraryText&) = delete;

  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// The library call in the argument has finished before this runs, so the reload always follows it;
// the result passes through unchanged.
std::int32_t AfterLibraryCall(std::int32_t result) {
  platform::LoadFloatingPointControlWord(runtime::kFloatingPointControlWord);
  return result;
}

}  // namespace

std::int32_t InitConsoleTools(platform::HINSTANCE instance, std::int32_t unknown1,
                              std::int32_t unknown2, std::int32_t unknown3,
                              std::int32_t* unknownVariable, std::int32_t unknown4) {
  return AfterLibraryCall(Library().InitConsoleTools(instance, unknown1, unknown2, unknown3,
                                                     unknownVariable, unknown4));
}

std::int32_t ConsoleToolBar(std::int32_t unknown1, std::int32_t unknown2) {
  return AfterLibraryCall(Library().ConsoleToolBar(unknown1, unknown2));
}

// AfterLibraryCall does not fit here, because this entry returns a string rather than a number;
// the reload is done by hand instead, before the returned string is freed.
void ConsoleTitle(std::string_view title) {
  const LibraryText text(title);
  const BSTR previous = Library().ConsoleTitle(text.get());
  platform::LoadFloatingPointControlWord(runtime::kFloatingPointControlWord);
  Library().SysFreeString(previous);
}

std::int32_t ConsoleIcon(std::int32_t icon) {
  return AfterLibraryCall(Library().ConsoleIcon(icon));
}

std::int32_t DeleteWindowMenuItem(std::int32_t item) {
  return AfterLibraryCall(Library().DeleteWindowMenuItem(item));
}

std::int32_t Console80x(std::int32_t rows) { return AfterLibraryCall(Library().Console80x(rows)); }

std::int32_t ConsoleMove(std::int32_t x, std::int32_t y) {
  return AfterLibraryCall(Library().ConsoleMove(x, y));
}

std::int32_t ConsoleMessageBox(std::string_view text, std::int32_t unknown1,
                               std::string_view caption, std::int32_t unknown2,
                               std::int32_t unknown3) {
  // Both holders live until the wrapper returns, so the texts stay valid for the whole time the
  // box is shown.
  const LibraryText message(text);
  const LibraryText heading(caption);
  return AfterLibraryCall(
      Library().ConsoleMessageBox(message.get(), unknown1, heading.get(), unknown2, unknown3));
}

}  // namespace mirvane::app
