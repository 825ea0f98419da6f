// The console screen of the Windows host.
#include "platform/windows/windows_api.h"

#include "platform/windows/console_state.h"
#include "platform/windows/records.h"
#include "platform/windows/staging.h"
#include "platform/windows/windows_host.h"

namespace mirvane::platform::win32 {
namespace {

// The screen layer writes a run of at most this many cells, one row high, per call.
constexpr std::size_t kStagedCells = 256;

// One of the console's fills (fill) of length cells with value from start.
template <typename FillCall, typename Value>
BOOL Fill(FillCall fill, HANDLE screen, Value value, DWORD length, COORD start, DWORD* written) {
  ::DWORD count = 0;
  // One template serves both the character fill and the attribute fill, whose Windows calls differ
  // only in the value's type; the written count is copied out whether or not the call succeeded,
  // and a null written is allowed.
  const BOOL ok = fill(screen, value, length, ToWindows(start), &count);
  if (written != nullptr) *written = static_cast<DWORD>(count);
  return ok;
}

class WindowsScreen final : public ConsoleScreen {
 public:
  // The platform record is filled only on success, so after a failure the caller's record keeps
  // whatever it held.
  BOOL GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) override {
    ::CONSOLE_SCREEN_BUFFER_INFO windowsInfo{};
    const BOOL ok = ::GetConsoleScreenBufferInfo(screen, &windowsInfo);
    if (ok != 0 && info != nullptr) *info = FromWindows(windowsInfo);
    return ok;
  }

  BOOL SetConsoleCursorPosition(HANDLE screen, COORD position) override {
    return ::SetConsoleCursorPosition(screen, ToWindows(position));
  }

  BOOL WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                           COORD bufferCoord, SMALL_RECT* writeRegion) override {
    // count stays 0 when there is no buffer or when either side of bufferSize is zero or negative,
    // so no cell is read; otherwise it covers the whole rectangle, for example 80 by 1 gives 80
    // cells.
    std::size_t count = 0;
    if (buffer != nullptr && bufferSize.X > 0 && bufferSize.Y > 0) {
      count = static_cast<std::size_t>(bufferSize.X) * static_cast<std::size_t>(bufferSize.Y);
    }
    Staging<::CHAR_INFO, kStagedCells> cells(count);
    // Cells are converted in row-major order, which is the order WriteConsoleOutputA reads the
    // caller's buffer in.
    for (std::size_t i = 0; i < count; ++i) cells.data()[i] = ToWindows(buffer[i]);
    ::SMALL_RECT region{};
    // The write region is both input and output: Windows trims it to the rectangle actually
    // written, and that result is copied back afterwards.
    if (writeRegion != nullptr) region = ToWindows(*writeRegion);
    // A null buffer is passed on as null rather than as the empty staging area, so Windows sees
    // the same argument the caller gave.
    const BOOL ok = ::WriteConsoleOutputA(screen, buffer != nullptr ? cells.data() : nullptr,
                                          ToWindows(bufferSize), ToWindows(bufferCoord),
                                          writeRegion != nullptr ? &region : nullptr);
    if (writeRegion != nullptr) *writeRegion = FromWindows(region);
    return ok;
  }

  BOOL ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll, const SMALL_RECT* clip,
                                  COORD destination, const CHAR_INFO* fill) override {
    ::SMALL_RECT windowsScroll{};
    ::SMALL_RECT windowsClip{};
    ::CHAR_INFO windowsFill{};
    // Each optional record is converted only when it is given, and a null pointer stays null in
    // the call; for the clip rectangle, null means no clipping.
    if (scroll != nullptr) windowsScroll = ToWindows(*scroll);
    if (clip != nullptr) windowsClip = ToWindows(*clip);
    if (fill != nullptr) windowsFill = ToWindows(*fill);
    return ::ScrollConsoleScreenBufferA(screen, scroll != nullptr ? &windowsScroll : nullptr,
                                        clip != nullptr ? &windowsClip : nullptr,
                                        ToWindows(destination),
                                        fill != nullptr ? &windowsFill : nullptr);
  }

  BOOL FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length, COORD start,
                                   DWORD* written) override {
    return Fill(::FillConsoleOutputCharacterA, screen, character, length, start, written);
  }

  BOOL FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length, COORD start,
                                  DWORD* written) override {
    return Fill(::FillConsoleOutputAttribute, screen, attribute, length, start, written);
  }

  BOOL SetConsoleTextAttribute(HANDLE screen, WORD attribute) override {
    return ::SetConsoleTextAttribute(screen, attribute);
  }

  BOOL GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) override {
    ::CONSOLE_CURSOR_INFO windowsInfo{};
    const BOOL ok = ::GetConsoleCursorInfo(screen, &windowsInfo);
    if (ok != 0 && info != nullptr) *info = FromWindows(windowsInfo);
    return ok;
  }

  BOOL SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) override {
    // The console state is told before the change, even when info is null, so that the cursor
    // shape the program found can be given back at exit.
    ConsoleState().BeforeSetCursorInfo(screen);
    if (info == nullptr) return ::SetConsoleCursorInfo(screen, nullptr);
    const ::CONSOLE_CURSOR_INFO windowsInfo = ToWindows(*info);
    return ::SetConsoleCursorInfo(screen, &windowsInfo);
  }
};

}  // namespace

// One instance serves the whole process, built on first use.
ConsoleScreen& ScreenRole() {
  static WindowsScreen screen;
  return screen;
}

}  // namespace mirvane::platform::win32
