/*
 * Dresses the console window through Win32 calls: its title, icon, system menu, buffer and window
 * size, placement and message box. Each function checks its arguments first and reports failure as
 * false rather than acting on bad values. OLE strings cross both ways: OleStringText reads one by
 * its stored byte length, and ReplaceConsoleTitle hands back a new one for the caller to free.
 * Messages sent to the window carry a timeout, so a hung window holds a call up for at most a
 * second.
 */
#include "platform/windows/console_window.h"

#include <algorithm>
#include <vector>

namespace mirvane::platform::win32 {
namespace {

// Consoles keep titles shorter than this.
constexpr ::DWORD kTitleCapacity = 64 * 1024;

// A console window that belongs to another process may be slow or hung; never wait on it for long.
constexpr ::UINT kWindowMessageTimeoutMs = 1000;

// The range of system commands; RemoveSystemMenuCommand refuses any value outside it.
constexpr std::int32_t kFirstSystemCommand = 0xF000;
constexpr std::int32_t kLastSystemCommand = 0xFFFF;

// The reply is thrown away; with SMTO_ABORTIFHUNG a hung window makes the call return at once, and
// any other window makes it wait at most the timeout.
void SendToWindow(HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  ::DWORD_PTR result = 0;
  ::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kWindowMessageTimeoutMs,
                        &result);
}

// The active screen buffer of the process's console, whatever the standard handles are.
HANDLE OpenConsoleScreen() {
  // Opened by name, so redirected standard handles don't matter; the caller must close it.
  return ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

::SMALL_RECT WindowAtOrigin(SHORT columns, SHORT rows) {
  ::SMALL_RECT window{};
  window.Left = 0;
  window.Top = 0;
  window.Right = static_cast<SHORT>(columns - 1);
  window.Bottom = static_cast<SHORT>(rows - 1);
  return window;
}

// A limit of 0 or less, which is what GetLargestConsoleWindowSize gives when it fails, leaves
// wanted unchanged.
SHORT FitWithin(SHORT wanted, SHORT limit) { return limit > 0 ? std::min(wanted, limit) : wanted; }

bool ResizeScreen(HANDLE screen, SHORT columns, SHORT rows) {
  ::CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(screen, &info) == 0) return false;
  // Rectangle edges are inclusive, hence the +1: Left 0 and Right 79 make 80 columns.
  const SHORT windowColumns = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  const SHORT windowRows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);

  // The window has to lie inside the buffer at every step: shrink it first where the buffer
  // shrinks, then size the buffer, then grow the window to the buffer.
  const ::SMALL_RECT interim = WindowAtOrigin(std::min(windowColumns, columns), std::min(windowRows, rows));
  ::SetConsoleWindowInfo(screen, 1, &interim);
  ::COORD size{};
  size.X = columns;
  size.Y = rows;
  // Success is judged by the buffer size alone; the results of the window calls are not checked.
  const bool sized = ::SetConsoleScreenBufferSize(screen, size) != 0;

  const ::COORD largest = ::GetLargestConsoleWindowSize(screen);
  // For example, asking for 80 by 32 when the largest window is 80 by 25 gives a window over rows
  // 0 to 24, while the buffer still has 32 rows.
  const ::SMALL_RECT window = WindowAtOrigin(FitWithin(columns, largest.X), FitWithin(rows, largest.Y));
  ::SetConsoleWindowInfo(screen, 1, &window);
  return sized;
}

// For example, a 400-pixel window in a work area from 0 to 1000 gets edge 300, while a 1200-pixel
// one would get -100 and is clamped to 0.
std::int32_t CentredEdge(std::int32_t wanted, LONG areaStart, LONG areaEnd, LONG extent) {
  if (wanted != kCentreWindow) return wanted;
  // A window larger than the area keeps its top-left corner (and title bar) inside the area.
  return std::max(areaStart, areaStart + (areaEnd - areaStart - extent) / 2);
}

}  // namespace

std::string OleStringText(BSTR text) {
  if (text == nullptr) return {};
  // The length comes from the stored byte count rather than a NUL, so embedded NUL bytes are kept.
  return std::string(text, ::SysStringByteLen(reinterpret_cast<::BSTR>(text)));
}

BSTR ReplaceConsoleTitle(BSTR title) {
  std::vector<char> old(kTitleCapacity, '\0');
  // GetConsoleTitleA gives 0 when it fails, which leaves an empty old title; the clamp keeps the
  // length inside the buffer.
  const ::DWORD oldLength = std::min(::GetConsoleTitleA(old.data(), kTitleCapacity), kTitleCapacity - 1);
  ::SetConsoleTitleA(OleStringText(title).c_str());
  return reinterpret_cast<BSTR>(::SysAllocStringByteLen(old.data(), oldLength));
}

bool SetConsoleWindowIcon(std::int32_t icon) {
  // MAKEINTRESOURCEA carries only a 16-bit id, so larger or negative values can name no icon.
  if (icon < 0 || icon > 0xFFFF) return false;
  // A null instance loads from the system's predefined icons.
  HICON handle = ::LoadIconA(nullptr, MAKEINTRESOURCEA(icon));
  HWND window = ::GetConsoleWindow();
  if (handle == nullptr || window == nullptr) return false;
  const auto iconParameter = reinterpret_cast<::LPARAM>(handle);
  // Both the big and the small icon are set, so every place the window's icon appears shows the
  // new one.
  SendToWindow(window, WM_SETICON, ICON_BIG, iconParameter);
  SendToWindow(window, WM_SETICON, ICON_SMALL, iconParameter);
  return true;
}

bool RemoveSystemMenuCommand(std::int32_t item) {
  if (item < kFirstSystemCommand || item > kLastSystemCommand) return false;
  // With 0 the window's own menu copy is returned for changing, rather than being reset to the
  // default menu.
  HMENU menu = ::GetSystemMenu(::GetConsoleWindow(), 0);
  if (menu == nullptr) return false;
  return ::DeleteMenu(menu, static_cast<::UINT>(item), MF_BYCOMMAND) != 0;
}

bool ResizeConsole(std::int32_t columns, std::int32_t rows) {
  // Console sizes are SHORTs, so both values are capped at 0x7FFF, and zero or negative sizes are
  // refused before the cast.
  if (columns < 1 || columns > 0x7FFF || rows < 1 || rows > 0x7FFF) return false;
  HANDLE screen = OpenConsoleScreen();
  if (screen == INVALID_HANDLE_VALUE) return false;
  const bool resized = ResizeScreen(screen, static_cast<SHORT>(columns), static_cast<SHORT>(rows));
  ::CloseHandle(screen);
  return resized;
}

bool PlaceConsoleWindow(std::int32_t x, std::int32_t y) {
  HWND window = ::GetConsoleWindow();
  ::RECT frame{};
  if (window == nullptr || ::GetWindowRect(window, &frame) == 0) return false;
  ::MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) == 0) {
    return false;
  }
  const ::RECT& area = monitor.rcWork;
  // The frame includes the border and title bar, so the whole window is centred, not just its
  // client area.
  const int left = CentredEdge(x, area.left, area.right, frame.right - frame.left);
  const int top = CentredEdge(y, area.top, area.bottom, frame.bottom - frame.top);
  // SWP_NOSIZE makes the 0,0 size ignored; only the position changes, and the z-order and
  // activation are left as they were.
  return ::SetWindowPos(window, nullptr, left, top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

std::int32_t ShowMessageBox(BSTR text, BSTR caption) {
  return ::MessageBoxA(::GetConsoleWindow(), OleStringText(text).c_str(),
                       OleStringText(caption).c_str(), MB_OK);
}

}  // namespace mirvane::platform::win32
