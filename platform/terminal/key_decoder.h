// The key decoder: the bytes a terminal sends for its keys, as the key records a console queues
// for them (the US layout's scan codes and modifiers, us_keyboard.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/win32_records.h"

namespace mirvane::platform::terminal {

// One key as the console reports it: the character as a code-page byte (0 for none), the set-1 scan
// code and the dwControlKeyState flags.
struct Key {
  std::uint8_t character = 0;
  WORD scanCode = 0;
  DWORD state = 0;

  friend bool operator==(const Key&, const Key&) = default;
};

enum class DecodeStatus {
  NeedMore,  // the bytes begin a key that is not complete yet; nothing consumed
  Key,       // a key; `consumed` bytes make it
  Drop,      // `consumed` bytes that make no key (unknown sequence, invalid UTF-8, no such glyph)
};

struct Decoded {
  DecodeStatus status = DecodeStatus::NeedMore;
  std::size_t consumed = 0;
  terminal::Key key;
};

// Decodes the key at the start of bytes. With `final` set no more bytes are coming soon (the Esc
// wait has run out), so an incomplete start is decided as it stands: a lone Esc is the Esc key,
// ESC with one more byte is Alt with that key, the rest is dropped. Never NeedMore when final.
// `utf8`: the terminal sends UTF-8; otherwise each byte above 127 is a code-page byte.
Decoded DecodeKey(std::span<const std::uint8_t> bytes, bool utf8, bool final);

// The key decoded after an ESC, as Alt with that key: the ESC consumed with it and Alt added.
// NeedMore stays NeedMore. Whether an ESC is Alt at all is decided by whoever has its timing.
Decoded WithAlt(Decoded afterEsc);

// The record a console queues for a key going down (or up).
constexpr INPUT_RECORD KeyEventRecord(const Key& key, bool down, WORD repeatCount = 1) {
  INPUT_RECORD record;
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = repeatCount;
  record.Event.KeyEvent.wVirtualScanCode = key.scanCode;
  record.Event.KeyEvent.uChar.AsciiChar = static_cast<CHAR>(key.character);
  record.Event.KeyEvent.dwControlKeyState = key.state;
  return record;
}

// The records the console queues for a key: its press, then its release.
std::array<INPUT_RECORD, 2> RecordsOf(const Key& key);

}  // namespace mirvane::platform::terminal
