// Input records as a console queues them, for the tests to queue; the US keyboard's scan codes to
// make them with.
#pragma once

#include <cstdint>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/us_keyboard.h"
#include "platform/win32_records.h"

namespace mirvane::test_support {

using namespace platform;  // the Win32 names
namespace scan = platform::terminal::scan;

// A key event. character is the byte the key gives (0 for none); state holds the
// dwControlKeyState flags (SHIFT_PRESSED, CAPSLOCK_ON, ...).
constexpr INPUT_RECORD KeyRecord(bool down, std::uint8_t character, WORD scanCode, DWORD state = 0,
                                 WORD repeatCount = 1) {
  return platform::terminal::KeyEventRecord({character, scanCode, state}, down, repeatCount);
}

constexpr INPUT_RECORD KeyDown(std::uint8_t character, WORD scanCode, DWORD state = 0,
                               WORD repeatCount = 1) {
  return KeyRecord(true, character, scanCode, state, repeatCount);
}

constexpr INPUT_RECORD KeyUp(std::uint8_t character, WORD scanCode, DWORD state = 0) {
  return KeyRecord(false, character, scanCode, state);
}

constexpr INPUT_RECORD FocusRecord(bool gained) {
  INPUT_RECORD record;
  record.EventType = FOCUS_EVENT;
  record.Event.FocusEvent = {gained ? TRUE : FALSE};
  return record;
}

constexpr INPUT_RECORD MenuRecord(UINT commandId) {
  INPUT_RECORD record;
  record.EventType = MENU_EVENT;
  record.Event.MenuEvent = {commandId};
  return record;
}

constexpr INPUT_RECORD MouseRecord(SHORT column, SHORT row, DWORD buttons = 0, DWORD flags = 0) {
  INPUT_RECORD record;
  record.EventType = MOUSE_EVENT;
  record.Event.MouseEvent = {{column, row}, buttons, 0, flags};
  return record;
}

constexpr INPUT_RECORD BufferSizeRecord(SHORT columns, SHORT rows) {
  INPUT_RECORD record;
  record.EventType = WINDOW_BUFFER_SIZE_EVENT;
  record.Event.WindowBufferSizeEvent = {{columns, rows}};
  return record;
}

}  // namespace mirvane::test_support
