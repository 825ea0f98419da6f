// The console screen over a screen buffer in memory, on standard output and standard error: the
// calls land in the buffer, and the host is told when it has changed so that it can show it.
#pragma once

#include <functional>

#include "platform/console_screen.h"
#include "platform/emulated/screen_buffer.h"

namespace mirvane::platform::emulated {

// What differs from host to host. Each hook may be left empty; its default is given.
struct ScreenHooks {
  // The buffer's cells the host shows (srWindow). Default: the whole buffer.
  std::function<SMALL_RECT()> window{};
  // The largest window the host could show (dwMaximumWindowSize). Default: the buffer's size.
  std::function<COORD()> largestWindow{};
  // A call has changed the cells or the cursor. Default: nothing to do.
  std::function<void()> changed{};
};

class EmulatedScreen : public ConsoleScreen {
 public:
  // The buffer is the host's and outlives the screen; the host may resize it.
  explicit EmulatedScreen(ScreenBuffer& buffer, ScreenHooks hooks = {});

  BOOL GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) override;
  BOOL SetConsoleCursorPosition(HANDLE screen, COORD position) override;
  BOOL WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                           COORD bufferCoord, SMALL_RECT* writeRegion) override;
  BOOL ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll, const SMALL_RECT* clip,
                                  COORD destination, const CHAR_INFO* fill) override;
  // A start outside the buffer writes nothing and succeeds, *written 0.
  BOOL FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length, COORD start,
                                   DWORD* written) override;
  BOOL FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length, COORD start,
                                  DWORD* written) override;
  BOOL SetConsoleTextAttribute(HANDLE screen, WORD attribute) override;
  BOOL GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) override;
  BOOL SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) override;

 private:
  void Changed();

  ScreenBuffer& buffer_;
  ScreenHooks hooks_;
};

}  // namespace mirvane::platform::emulated
