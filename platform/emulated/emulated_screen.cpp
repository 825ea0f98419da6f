/*
 * Routes console screen calls on standard output and standard error into the host's ScreenBuffer.
 * Every other handle fails, and so do the null pointers each call checks. Calls that can change
 * cells or the cursor tell the host through the changed hook so that it can redraw. Reads and the
 * default attribute do not notify it.
 */
#include "platform/emulated/emulated_screen.h"

#include "platform/emulated/console_handles.h"

namespace mirvane::platform::emulated {

EmulatedScreen::EmulatedScreen(ScreenBuffer& buffer, ScreenHooks hooks)
    : buffer_(buffer), hooks_(std::move(hooks)) {}

void EmulatedScreen::Changed() {
  if (hooks_.changed) hooks_.changed();
}

BOOL EmulatedScreen::GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) {
  if (!IsScreenHandle(screen) || info == nullptr) return FALSE;
  *info = buffer_.Info();
  // The host's view replaces the window and largest-window fields the buffer reports. With no
  // hooks, the buffer's own values stay.
  if (hooks_.window) info->srWindow = hooks_.window();
  if (hooks_.largestWindow) info->dwMaximumWindowSize = hooks_.largestWindow();
  return TRUE;
}

BOOL EmulatedScreen::SetConsoleCursorPosition(HANDLE screen, COORD position) {
  // The host is told only when the buffer accepts the position. A cell outside the buffer fails
  // and leaves the cursor where it was.
  if (!IsScreenHandle(screen) || !buffer_.SetCursorPosition(position)) return FALSE;
  Changed();
  return TRUE;
}

BOOL EmulatedScreen::WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                                         COORD bufferCoord, SMALL_RECT* writeRegion) {
  if (!IsScreenHandle(screen) || buffer == nullptr || writeRegion == nullptr) return FALSE;
  // Changed runs before the write, so the host is told even when WriteOutput then fails.
  Changed();
  return buffer_.WriteOutput(buffer, bufferSize, bufferCoord, writeRegion) ? TRUE : FALSE;
}

BOOL EmulatedScreen::ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll,
                                                const SMALL_RECT* clip, COORD destination,
                                                const CHAR_INFO* fill) {
  if (!IsScreenHandle(screen) || scroll == nullptr || fill == nullptr) return FALSE;
  Changed();
  // As with the write, the host is told before Scroll runs, whatever its result.
  return buffer_.Scroll(*scroll, clip, destination, *fill) ? TRUE : FALSE;
}

BOOL EmulatedScreen::FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length,
                                                 COORD start, DWORD* written) {
  if (!IsScreenHandle(screen)) return FALSE;
  Changed();
  const DWORD count = buffer_.FillCharacter(static_cast<std::uint8_t>(character), length, start);
  // written may be null. The call succeeds whatever count the buffer reports, including 0 for a
  // start outside it.
  if (written != nullptr) *written = count;
  return TRUE;
}

BOOL EmulatedScreen::FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length,
                                                COORD start, DWORD* written) {
  if (!IsScreenHandle(screen)) return FALSE;
  Changed();
  const DWORD count = buffer_.FillAttribute(attribute, length, start);
  if (written != nullptr) *written = count;
  return TRUE;
}

BOOL EmulatedScreen::SetConsoleTextAttribute(HANDLE screen, WORD attribute) {
  if (!IsScreenHandle(screen)) return FALSE;
  // This sets only the default attribute for later text. No cell changes, so the host is not told.
  buffer_.SetDefaultAttribute(attribute);
  return TRUE;
}

BOOL EmulatedScreen::GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) {
  if (!IsScreenHandle(screen) || info == nullptr) return FALSE;
  *info = buffer_.CursorInfo();
  return TRUE;
}

BOOL EmulatedScreen::SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) {
  // An info the buffer rejects fails and leaves the cursor as it was, without telling the host.
  if (!IsScreenHandle(screen) || info == nullptr || !buffer_.SetCursorInfo(*info)) return FALSE;
  Changed();
  return TRUE;
}

}  // namespace mirvane::platform::emulated
