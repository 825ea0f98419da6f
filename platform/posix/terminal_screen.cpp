// The console screen of the POSIX host: the calls land in the console's buffer, which the next
// flush shows on the terminal.
#include "platform/posix/posix_host.h"
#include "platform/posix/terminal_console.h"

namespace mirvane::platform::posix {
namespace {

// Each call checks the handle with console_.IsScreen, works on the console's buffer, and marks the
// console changed so the next flush shows the edit on the terminal.
class TerminalScreen final : public ConsoleScreen {
 public:
  explicit TerminalScreen(TerminalConsole& console) : console_(console) {}

  BOOL GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) override {
    if (!console_.IsScreen(screen) || info == nullptr) return FALSE;
    *info = console_.Buffer().Info();
    // The buffer's own window and maximum size are overwritten with the console's, so the caller
    // sees the view and the terminal's size rather than the buffer's dimensions.
    info->srWindow = console_.Window();
    info->dwMaximumWindowSize = console_.TerminalSize();
    return TRUE;
  }

  BOOL SetConsoleCursorPosition(HANDLE screen, COORD position) override {
    // Changed runs only after the buffer accepts the position; a rejected position returns FALSE
    // and leaves no redraw pending.
    if (!console_.IsScreen(screen) || !console_.Buffer().SetCursorPosition(position)) return FALSE;
    console_.Changed();
    return TRUE;
  }

  BOOL WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                           COORD bufferCoord, SMALL_RECT* writeRegion) override {
    if (!console_.IsScreen(screen) || buffer == nullptr || writeRegion == nullptr) return FALSE;
    // The console is marked changed before the write, so even a write the buffer rejects leaves a
    // redraw pending.
    console_.Changed();
    return console_.Buffer().WriteOutput(buffer, bufferSize, bufferCoord, writeRegion) ? TRUE
                                                                                       : FALSE;
  }

  BOOL ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll, const SMALL_RECT* clip,
                                  COORD destination, const CHAR_INFO* fill) override {
    if (!console_.IsScreen(screen) || scroll == nullptr || fill == nullptr) return FALSE;
    console_.Changed();
    return console_.Buffer().Scroll(*scroll, clip, destination, *fill) ? TRUE : FALSE;
  }

  BOOL FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length, COORD start,
                                   DWORD* written) override {
    if (!console_.IsScreen(screen)) return FALSE;
    console_.Changed();
    // The character goes through uint8_t so that a byte above 127 is not sign-extended into a
    // negative value where char is signed.
    const DWORD count =
        console_.Buffer().FillCharacter(static_cast<std::uint8_t>(character), length, start);
    // written is optional: with a null pointer the fill still happens and only the count is
    // dropped.
    if (written != nullptr) *written = count;
    return TRUE;
  }

  BOOL FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length, COORD start,
                                  DWORD* written) override {
    if (!console_.IsScreen(screen)) return FALSE;
    console_.Changed();
    const DWORD count = console_.Buffer().FillAttribute(attribute, length, start);
    if (written != nullptr) *written = count;
    return TRUE;
  }

  BOOL SetConsoleTextAttribute(HANDLE screen, WORD attribute) override {
    if (!console_.IsScreen(screen)) return FALSE;
    // Unlike the other setters this does not call Changed, so this call alone does not cause a
    // redraw.
    console_.Buffer().SetDefaultAttribute(attribute);
    return TRUE;
  }

  BOOL GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) override {
    if (!console_.IsScreen(screen) || info == nullptr) return FALSE;
    *info = console_.Buffer().CursorInfo();
    return TRUE;
  }

  BOOL SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) override {
    if (!console_.IsScreen(screen) || info == nullptr || !console_.Buffer().SetCursorInfo(*info)) {
      return FALSE;
    }
    console_.Changed();
    return TRUE;
  }

 private:
  TerminalConsole& console_;
};

}  // namespace

// A function-local static: built on the first call around the console Terminal() returns, then the
// same object on every later call.
ConsoleScreen& ScreenRole() {
  static TerminalScreen screen{Terminal()};
  return screen;
}

}  // namespace mirvane::platform::posix
