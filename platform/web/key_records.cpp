/*
 * Builds Windows console key records for the page from one table, kNamedKeys, which maps
 * KeyboardEvent.code names to scan codes, virtual-key codes and the enhanced flag. KeyRecordOf
 * looks up a key event's code in it and fills one record with the character byte and modifier
 * state the console would report. TypedTextRecords turns each character into a code page byte and
 * finds the US key that types it through UsKeyFor. It appends a press and a release, taking the
 * virtual-key code back from the table by scan code.
 */
#include "platform/web/key_records.h"

#include <array>

#include "platform/emulated/code_page.h"
#include "platform/terminal/us_keyboard.h"

namespace mirvane::platform::web {
namespace {

struct NamedKey {
  std::string_view code;
  PhysicalKey key;
};

// KeyboardEvent.code values of a PC keyboard, with the scan and virtual-key codes Windows reports.
constexpr std::array kNamedKeys{
    NamedKey{"Escape", {0x01, 0x1B, false}},       NamedKey{"Digit1", {0x02, '1', false}},
    NamedKey{"Digit2", {0x03, '2', false}},        NamedKey{"Digit3", {0x04, '3', false}},
    NamedKey{"Digit4", {0x05, '4', false}},        NamedKey{"Digit5", {0x06, '5', false}},
    NamedKey{"Digit6", {0x07, '6', false}},        NamedKey{"Digit7", {0x08, '7', false}},
    NamedKey{"Digit8", {0x09, '8', false}},        NamedKey{"Digit9", {0x0A, '9', false}},
    NamedKey{"Digit0", {0x0B, '0', false}},        NamedKey{"Minus", {0x0C, 0xBD, false}},
    NamedKey{"Equal", {0x0D, 0xBB, false}},        NamedKey{"Backspace", {0x0E, 0x08, false}},
    NamedKey{"Tab", {0x0F, 0x09, false}},          NamedKey{"KeyQ", {0x10, 'Q', false}},
    NamedKey{"KeyW", {0x11, 'W', false}},          NamedKey{"KeyE", {0x12, 'E', false}},
    NamedKey{"KeyR", {0x13, 'R', false}},          NamedKey{"KeyT", {0x14, 'T', false}},
    NamedKey{"KeyY", {0x15, 'Y', false}},          NamedKey{"KeyU", {0x16, 'U', false}},
    NamedKey{"KeyI", {0x17, 'I', false}},          NamedKey{"KeyO", {0x18, 'O', false}},
    NamedKey{"KeyP", {0x19, 'P', false}},          NamedKey{"BracketLeft", {0x1A, 0xDB, false}},
    NamedKey{"BracketRight", {0x1B, 0xDD, false}}, NamedKey{"Enter", {0x1C, 0x0D, false}},
    NamedKey{"ControlLeft", {0x1D, 0x11, false}},  NamedKey{"KeyA", {0x1E, 'A', false}},
    NamedKey{"KeyS", {0x1F, 'S', false}},          NamedKey{"KeyD", {0x20, 'D', false}},
    NamedKey{"KeyF", {0x21, 'F', false}},          NamedKey{"KeyG", {0x22, 'G', false}},
    NamedKey{"KeyH", {0x23, 'H', false}},          NamedKey{"KeyJ", {0x24, 'J', false}},
    NamedKey{"KeyK", {0x25, 'K', false}},          NamedKey{"KeyL", {0x26, 'L', false}},
    NamedKey{"Semicolon", {0x27, 0xBA, false}},    NamedKey{"Quote", {0x28, 0xDE, false}},
    NamedKey{"Backquote", {0x29, 0xC0, false}},    NamedKey{"ShiftLeft", {0x2A, 0x10, false}},
    NamedKey{"Backslash", {0x2B, 0xDC, false}},    NamedKey{"KeyZ", {0x2C, 'Z', false}},
    NamedKey{"KeyX", {0x2D, 'X', false}},          NamedKey{"KeyC", {0x2E, 'C', false}},
    NamedKey{"KeyV", {0x2F, 'V', false}},          NamedKey{"KeyB", {0x30, 'B', false}},
    NamedKey{"KeyN", {0x31, 'N', false}},          NamedKey{"KeyM", {0x32, 'M', false}},
    NamedKey{"Comma", {0x33, 0xBC, false}},        NamedKey{"Period", {0x34, 0xBE, false}},
    NamedKey{"Slash", {0x35, 0xBF, false}},        NamedKey{"ShiftRight", {0x36, 0x10, false}},
    NamedKey{"NumpadMultiply", {0x37, 0x6A, false}}, NamedKey{"AltLeft", {0x38, 0x12, false}},
    NamedKey{"Space", {0x39, 0x20, false}},        NamedKey{"CapsLock", {0x3A, 0x14, false}},
    NamedKey{"F1", {0x3B, 0x70, false}},           NamedKey{"F2", {0x3C, 0x71, false}},
    NamedKey{"F3", {0x3D, 0x72, false}},           NamedKey{"F4", {0x3E, 0x73, false}},
    NamedKey{"F5", {0x3F, 0x74, false}},           NamedKey{"F6", {0x40, 0x75, false}},
    NamedKey{"F7", {0x41, 0x76, false}},           NamedKey{"F8", {0x42, 0x77, false}},
    NamedKey{"F9", {0x43, 0x78, false}},           NamedKey{"F10", {0x44, 0x79, false}},
    NamedKey{"NumLock", {0x45, 0x90, true}},       NamedKey{"ScrollLock", {0x46, 0x91, false}},
    NamedKey{"Numpad7", {0x47, 0x67, false}},      NamedKey{"Numpad8", {0x48, 0x68, false}},
    NamedKey{"Numpad9", {0x49, 0x69, false}},      NamedKey{"NumpadSubtract", {0x4A, 0x6D, false}},
    NamedKey{"Numpad4", {0x4B, 0x64, false}},      NamedKey{"Numpad5", {0x4C, 0x65, false}},
    NamedKey{"Numpad6", {0x4D, 0x66, false}},      NamedKey{"NumpadAdd", {0x4E, 0x6B, false}},
    NamedKey{"Numpad1", {0x4F, 0x61, false}},      NamedKey{"Numpad2", {0x50, 0x62, false}},
    NamedKey{"Numpad3", {0x51, 0x63, false}},      NamedKey{"Numpad0", {0x52, 0x60, false}},
    NamedKey{"NumpadDecimal", {0x53, 0x6E, false}}, NamedKey{"IntlBackslash", {0x56, 0xE2, false}},
    NamedKey{"F11", {0x57, 0x7A, false}},          NamedKey{"F12", {0x58, 0x7B, false}},
    NamedKey{"NumpadEnter", {0x1C, 0x0D, true}},   NamedKey{"ControlRight", {0x1D, 0x11, true}},
    NamedKey{"NumpadDivide", {0x35, 0x6F, true}},  NamedKey{"PrintScreen", {0x37, 0x2C, true}},
    NamedKey{"AltRight", {0x38, 0x12, true}},      NamedKey{"Pause", {0x45, 0x13, false}},
    NamedKey{"Home", {0x47, 0x24, true}},          NamedKey{"ArrowUp", {0x48, 0x26, true}},
    NamedKey{"PageUp", {0x49, 0x21, true}},        NamedKey{"ArrowLeft", {0x4B, 0x25, true}},
    NamedKey{"ArrowRight", {0x4D, 0x27, true}},    NamedKey{"End", {0x4F, 0x23, true}},
    NamedKey{"ArrowDown", {0x50, 0x28, true}},     NamedKey{"PageDown", {0x51, 0x22, true}},
    NamedKey{"Insert", {0x52, 0x2D, true}},        NamedKey{"Delete", {0x53, 0x2E, true}},
    NamedKey{"MetaLeft", {0x5B, 0x5B, true}},      NamedKey{"MetaRight", {0x5C, 0x5C, true}},
    NamedKey{"ContextMenu", {0x5D, 0x5D, true}},
};

// The virtual-key code of the main block's key with a scan code, as the US layout has it.
WORD VirtualKeyOfScanCode(WORD scanCode) {
  // Only entries without the enhanced flag count, so a scan code shared by two keys gives the
  // non-enhanced one. For example, 0x1C gives Enter's 0x0D, not NumpadEnter's, and 0x47 gives
  // Numpad7's 0x67, not Home's. A scan code in no entry, 0 included, gives 0.
  for (const NamedKey& named : kNamedKeys) {
    if (named.key.scanCode == scanCode && !named.key.enhanced) return named.key.virtualKey;
  }
  return 0;
}

// The control character Ctrl with a key gives, as the console reports it; 0 for none.
std::uint8_t ControlCharacterOf(char32_t character, WORD scanCode) {
  // Letters map by position in either case: 'a' and 'A' give 1, 'c' gives 3, 'z' gives 26.
  if (character >= U'a' && character <= U'z') return static_cast<std::uint8_t>(character - U'a' + 1);
  if (character >= U'A' && character <= U'Z') return static_cast<std::uint8_t>(character - U'A' + 1);
  switch (character) {
    case U'[': return 27;
    case U'\\': return 28;
    case U']': return 29;
    case U'^': return 30;
    case U'_': return 31;
    case U' ': return 32;
    // Escape and Tab keep their own characters under Ctrl, since the page reports 27 and 9 for
    // them.
    case 27: return 27;
    case 9: return 9;
    default: break;
  }
  // Enter and Backspace arrive with 13 and 8, which the switch does not match, so they are told
  // apart by scan code. Ctrl+Enter gives 10 and Ctrl+Backspace gives 127; any other key, such as
  // Ctrl+1, gives 0.
  if (scanCode == terminal::scan::kEnter) return 10;
  if (scanCode == terminal::scan::kBackspace) return 127;
  return 0;
}

std::uint8_t CharacterByteOf(char32_t character) {
  // Backspace, Tab, Enter and Escape keep their control bytes without the code page lookup. A
  // character the code page lacks gives 0, meaning no character.
  if (character == 8 || character == 9 || character == 13 || character == 27) {
    return static_cast<std::uint8_t>(character);
  }
  return emulated::CodePageByteOf(character).value_or(0);
}

DWORD ControlKeyStateOf(const KeyEventFacts& key, bool enhanced) {
  DWORD state = 0;
  if (key.shift) state |= SHIFT_PRESSED;
  // AltGr overrides the separate Ctrl and Alt flags and is reported as right Alt with left Ctrl.
  if (key.altGraph) {
    state |= RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
  } else {
    // The side is known only when the event is that modifier key itself. A Ctrl held while another
    // key is pressed is always reported as left Ctrl, and Alt likewise.
    if (key.ctrl) state |= key.code == "ControlRight" ? RIGHT_CTRL_PRESSED : LEFT_CTRL_PRESSED;
    if (key.alt) state |= key.code == "AltRight" ? RIGHT_ALT_PRESSED : LEFT_ALT_PRESSED;
  }
  if (key.capsLock) state |= CAPSLOCK_ON;
  if (key.numLock) state |= NUMLOCK_ON;
  if (key.scrollLock) state |= SCROLLLOCK_ON;
  if (enhanced) state |= ENHANCED_KEY;
  return state;
}

INPUT_RECORD MakeKeyRecord(bool down, WORD virtualKey, WORD scanCode, std::uint8_t character,
                           DWORD controlKeyState) {
  // Only the key-event fields are filled. wRepeatCount is 1 because each record stands for one
  // press or one release.
  INPUT_RECORD record;
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = down ? TRUE : FALSE;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = virtualKey;
  key.wVirtualScanCode = scanCode;
  key.uChar.AsciiChar = static_cast<CHAR>(character);
  key.dwControlKeyState = controlKeyState;
  return record;
}

void AppendPressAndRelease(std::vector<INPUT_RECORD>& records, WORD scanCode,
                           std::uint8_t character, DWORD controlKeyState) {
  // The virtual-key code is derived from the scan code, so it follows the table. Scan code 0 gives
  // virtual key 0.
  const WORD virtualKey = VirtualKeyOfScanCode(scanCode);
  records.push_back(MakeKeyRecord(true, virtualKey, scanCode, character, controlKeyState));
  records.push_back(MakeKeyRecord(false, virtualKey, scanCode, character, controlKeyState));
}

void AppendTypedByte(std::vector<INPUT_RECORD>& records, std::uint8_t byte) {
  // UsKeyFor gives the key and its modifier state for a byte. With none, the byte is sent with
  // scan code 0, no virtual key and no modifiers, so only the character carries it.
  if (const auto key = terminal::UsKeyFor(byte)) {
    AppendPressAndRelease(records, key->scanCode, byte, key->ControlKeyState());
  } else {
    AppendPressAndRelease(records, 0, byte, 0);
  }
}

}  // namespace

// Returns the first entry with an exactly equal, case-sensitive name. The names in kNamedKeys are
// distinct, so at most one entry matches.
std::optional<PhysicalKey> PhysicalKeyOf(std::string_view code) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == code) return named.key;
  }
  return std::nullopt;
}

INPUT_RECORD KeyRecordOf(const KeyEventFacts& key) {
  // An unknown code gives a zero key: scan code 0, virtual key 0, not enhanced. The record still
  // carries the character and the modifiers.
  const PhysicalKey physical = PhysicalKeyOf(key.code).value_or(PhysicalKey{});
  // Ctrl without AltGr picks the control character. For example, Ctrl+C with code "KeyC" gives
  // scan 0x2E, virtual key 'C', character 3 and LEFT_CTRL_PRESSED. With AltGr the typed character
  // is kept, because AltGr also sets Ctrl in the state.
  const std::uint8_t character = key.ctrl && !key.altGraph
                                     ? ControlCharacterOf(key.character, physical.scanCode)
                                     : CharacterByteOf(key.character);
  return MakeKeyRecord(key.down, physical.virtualKey, physical.scanCode, character,
                       ControlKeyStateOf(key, physical.enhanced));
}

std::vector<INPUT_RECORD> TypedTextRecords(std::u32string_view text) {
  std::vector<INPUT_RECORD> records;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t character = text[i];
    if (character == U'\r' || character == U'\n') {
      // CR LF is consumed as one Enter, and a lone CR or lone LF is also Enter. Example: "a\r\nb"
      // types three keys, six records.
      if (character == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      AppendTypedByte(records, 13);
    } else if (character < 32 || character == 127) {
      AppendTypedByte(records, static_cast<std::uint8_t>(character));
    } else if (const auto byte = emulated::CodePageByteOf(character)) {
      AppendTypedByte(records, *byte);
    }
  }
  return records;
}

// Built through the same typing path, so Enter and Esc are the keys UsKeyFor gives for 13 and 27,
// each with its press and release.
std::vector<INPUT_RECORD> EnterKeyRecords() { return TypedTextRecords(U"\r"); }
std::vector<INPUT_RECORD> EscapeKeyRecords() { return TypedTextRecords(U"\x1b"); }

}  // namespace mirvane::platform::web
