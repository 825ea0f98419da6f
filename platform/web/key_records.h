// The console's key records for a page's keys: a key event (KeyboardEvent) becomes the record the
// Windows console would queue for the same physical key, and text that comes without key events (a
// phone's keyboard, an input method, a paste) becomes the records of the US layout's keys that type
// it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win32_records.h"

namespace mirvane::platform::web {

// A physical key, named by KeyboardEvent.code: its set-1 scan code, its virtual-key code, and
// whether the console flags it ENHANCED_KEY (the keys of the extended block).
struct PhysicalKey {
  WORD scanCode = 0;
  WORD virtualKey = 0;
  bool enhanced = false;
};

// The key of a KeyboardEvent.code value ("KeyQ", "Enter", "NumpadEnter", ...); nothing for codes
// that name no key of a PC keyboard.
std::optional<PhysicalKey> PhysicalKeyOf(std::string_view code);

// What a page reports of one key event.
struct KeyEventFacts {
  bool down = true;
  std::string_view code;
  // The character the key types (KeyboardEvent.key when it is one character; 13, 8, 9 and 27 for
  // Enter, Backspace, Tab and Escape), 0 for none.
  char32_t character = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // AltGr, as the page reports it (Windows reports it as Ctrl+Alt)
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
};

// The record of a key event. The character is the code page's byte for it; with Ctrl (and not
// AltGr) it is the control character the console gives (Ctrl+A is 1); a character the code page
// lacks gives none. AltGr is reported as the console reports it: right Alt with left Ctrl.
INPUT_RECORD KeyRecordOf(const KeyEventFacts& key);

// The records (a press and a release for each key) that type text, one character after another,
// on the US layout; a line end (CR, LF or CR LF) is Enter. Characters the code page lacks are
// left out; characters of the code page that no US key types come with no key.
std::vector<INPUT_RECORD> TypedTextRecords(std::u32string_view text);

// The press and the release of Enter, and of Esc.
std::vector<INPUT_RECORD> EnterKeyRecords();
std::vector<INPUT_RECORD> EscapeKeyRecords();

}  // namespace mirvane::platform::web
