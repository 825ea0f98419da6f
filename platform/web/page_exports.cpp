// What the page (page.js) calls in the module: the keys, text and answers it hands over, and the
// texts it copies. The program may be suspended in a wait meanwhile; these calls never wait.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/emulated/code_page.h"
#include "platform/web/answers.h"
#include "platform/web/key_records.h"
#include "platform/web/web_console.h"

namespace {

using mirvane::platform::web::Console;

// The modifier bits the page passes with a key event.
enum Modifier : int {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kAltGraph = 8,
  kCapsLock = 16,
  kNumLock = 32,
  kScrollLock = 64,
};

// The last text handed out, kept until the next.
std::string& HandedOut() {
  static std::string text;
  return text;
}

}  // namespace

extern "C" {

// A key event: pressed (down) or released, KeyboardEvent.code, the character it types (0 for none)
// and the modifier bits.
EMSCRIPTEN_KEEPALIVE void mirvane_key(int down, const char* code, int character, int modifiers) {
  mirvane::platform::web::KeyEventFacts key;
  key.down = down != 0;
  key.code = code;
  key.character = static_cast<char32_t>(character);
  key.shift = (modifiers & kShift) != 0;
  key.ctrl = (modifiers & kCtrl) != 0;
  key.alt = (modifiers & kAlt) != 0;
  key.altGraph = (modifiers & kAltGraph) != 0;
  key.capsLock = (modifiers & kCapsLock) != 0;
  key.numLock = (modifiers & kNumLock) != 0;
  key.scrollLock = (modifiers & kScrollLock) != 0;
  Console().Feed().PushRecords({mirvane::platform::web::KeyRecordOf(key)});
}

// Text typed without key events (UTF-8): its characters, typed in order.
EMSCRIPTEN_KEEPALIVE void mirvane_type(const char* text) {
  if (auto characters = mirvane::platform::web::CodePointsOfUtf8(text)) {
    Console().Feed().PushText(std::move(*characters));
  }
}

EMSCRIPTEN_KEEPALIVE void mirvane_press_enter() {
  Console().Feed().PushRecords(mirvane::platform::web::EnterKeyRecords());
}

EMSCRIPTEN_KEEPALIVE void mirvane_press_escape() {
  Console().Feed().PushRecords(mirvane::platform::web::EscapeKeyRecords());
}

// The answers of the address's fragment, typed ahead, each ended by Enter; 0 when the fragment is
// not a list of answers (nothing is typed then).
EMSCRIPTEN_KEEPALIVE int mirvane_type_address_answers(const char* fragment) {
  const auto answers = mirvane::platform::web::AnswersOfFragment(fragment);
  if (!answers) return 0;
  std::u32string keys;
  for (const std::string& answer : *answers) {
    for (const char byte : answer) keys += static_cast<char32_t>(static_cast<unsigned char>(byte));
    keys += U'\r';
  }
  // The answers are code page bytes: typed as the characters they show.
  std::u32string shown;
  for (const char32_t byte : keys) {
    shown += byte == U'\r' ? byte : mirvane::platform::emulated::GlyphOf(static_cast<std::uint8_t>(byte));
  }
  Console().Feed().PushText(std::move(shown));
  return 1;
}

// The fragment of the answers given since the last error box.
EMSCRIPTEN_KEEPALIVE const char* mirvane_link_fragment() {
  HandedOut() = mirvane::platform::web::FragmentOfAnswers(Console().Answers().Lines());
  return HandedOut().c_str();
}

// The screen as text (UTF-8), rows without trailing blanks.
EMSCRIPTEN_KEEPALIVE const char* mirvane_screen_text() {
  HandedOut() = Console().ScreenText();
  return HandedOut().c_str();
}

}  // extern "C"
