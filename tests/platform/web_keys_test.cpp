// The page's keys as console key records: key events as Windows reports the same physical keys,
// text typed on the US layout, and the feed that hands them to the queue in arrival order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/input_queue.h"
#include "platform/web/input_feed.h"
#include "platform/web/key_records.h"

namespace mirvane::platform::web {
namespace {

// One expected record: the fields KeyRecordOf should report for event, checked for both its press
// and its release.
struct KeyCase {
  const char* name;
  KeyEventFacts event;
  WORD virtualKey;
  WORD scanCode;
  std::uint8_t character;
  DWORD controlKeyState;
};

// Builds a key event with only its code and character set; the cases treat the result as a press,
// which Released turns into a release.
KeyEventFacts Key(std::string_view code, char32_t character) {
  KeyEventFacts key;
  key.code = code;
  key.character = character;
  return key;
}

// Sets one modifier through a pointer to a bool member, so calls nest to set several, as in the
// Windows AltGr case below.
KeyEventFacts With(KeyEventFacts key, bool KeyEventFacts::*modifier) {
  key.*modifier = true;
  return key;
}

KeyEventFacts Released(KeyEventFacts key) {
  key.down = false;
  return key;
}

TEST(KeyRecordOf, ReportsThePhysicalKeyAndItsCharacterAsWindowsDoes) {
  const KeyEventFacts altGrQ = With(Key("KeyQ", U'@'), &KeyEventFacts::altGraph);
  // Browsers on Windows report AltGr with Ctrl and Alt held as well; both forms must give the same
  // record, right Alt with left Ctrl.
  const KeyEventFacts windowsAltGrQ =
      With(With(With(Key("KeyQ", U'@'), &KeyEventFacts::ctrl), &KeyEventFacts::alt),
           &KeyEventFacts::altGraph);
  // With Ctrl held the character becomes a control code, e.g. Ctrl+A gives 1, Ctrl+Shift+C gives 3
  // and Ctrl+[ gives 27, while Ctrl+1 gives none at all.
  const KeyCase cases[] = {
      {"a letter", Key("KeyA", U'a'), 'A', 0x1E, 'a', 0},
      {"a shifted digit", With(Key("Digit1", U'!'), &KeyEventFacts::shift), '1', 0x02, '!',
       SHIFT_PRESSED},
      {"AltGr+Q on a German layout", altGrQ, 'Q', 0x10, '@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED},
      {"AltGr as Windows browsers report it", windowsAltGrQ, 'Q', 0x10, '@',
       RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED},
      {"Alt with a letter", With(Key("KeyF", U'f'), &KeyEventFacts::alt), 'F', 0x21, 'f',
       LEFT_ALT_PRESSED},
      {"Ctrl+A", With(Key("KeyA", U'a'), &KeyEventFacts::ctrl), 'A', 0x1E, 1, LEFT_CTRL_PRESSED},
      {"Ctrl+Shift+C", With(With(Key("KeyC", U'C'), &KeyEventFacts::ctrl), &KeyEventFacts::shift),
       'C', 0x2E, 3, LEFT_CTRL_PRESSED | SHIFT_PRESSED},
      {"Ctrl+[", With(Key("BracketLeft", U'['), &KeyEventFacts::ctrl), 0xDB, 0x1A, 27,
       LEFT_CTRL_PRESSED},
      {"Ctrl+Enter", With(Key("Enter", 13), &KeyEventFacts::ctrl), 0x0D, 0x1C, 10,
       LEFT_CTRL_PRESSED},
      {"Ctrl+Backspace", With(Key("Backspace", 8), &KeyEventFacts::ctrl), 0x08, 0x0E, 127,
       LEFT_CTRL_PRESSED},
      {"Ctrl+1 has no character", With(Key("Digit1", U'1'), &KeyEventFacts::ctrl), '1', 0x02, 0,
       LEFT_CTRL_PRESSED},
      {"Enter", Key("Enter", 13), 0x0D, 0x1C, 13, 0},
      {"Enter of the keypad", Key("NumpadEnter", 13), 0x0D, 0x1C, 13, ENHANCED_KEY},
      {"Backspace", Key("Backspace", 8), 0x08, 0x0E, 8, 0},
      {"Esc", Key("Escape", 27), 0x1B, 0x01, 27, 0},
      {"Tab", Key("Tab", 9), 0x09, 0x0F, 9, 0},
      {"an arrow", Key("ArrowLeft", 0), 0x25, 0x4B, 0, ENHANCED_KEY},
      {"Delete", Key("Delete", 0), 0x2E, 0x53, 0, ENHANCED_KEY},
      {"a digit of the keypad", With(Key("Numpad7", U'7'), &KeyEventFacts::numLock), 0x67, 0x47,
       '7', NUMLOCK_ON},
      {"F5", Key("F5", 0), 0x74, 0x3F, 0, 0},
      {"F11", Key("F11", 0), 0x7A, 0x57, 0, 0},
      {"left Shift alone", With(Key("ShiftLeft", 0), &KeyEventFacts::shift), 0x10, 0x2A, 0,
       SHIFT_PRESSED},
      {"right Ctrl alone", With(Key("ControlRight", 0), &KeyEventFacts::ctrl), 0x11, 0x1D, 0,
       RIGHT_CTRL_PRESSED | ENHANCED_KEY},
      {"Caps Lock on", With(Key("KeyA", U'A'), &KeyEventFacts::capsLock), 'A', 0x1E, 'A',
       CAPSLOCK_ON},
      {"a character of the code page beyond ASCII", Key("KeyE", U'\u00e9'), 'E', 0x12, 0x82, 0},
      {"a character the code page lacks", Key("KeyE", U'\u20ac'), 'E', 0x12, 0, 0},
      {"a key of no PC keyboard", Key("Lang1", 0), 0, 0, 0, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A release must match its press in every field but bKeyDown.
    for (const bool down : {true, false}) {
      const INPUT_RECORD record = KeyRecordOf(down ? c.event : Released(c.event));
      ASSERT_EQ(record.EventType, KEY_EVENT);
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      EXPECT_EQ(key.bKeyDown, down ? TRUE : FALSE);
      EXPECT_EQ(key.wRepeatCount, 1);
      EXPECT_EQ(key.wVirtualKeyCode, c.virtualKey);
      EXPECT_EQ(key.wVirtualScanCode, c.scanCode);
      // Cast to an unsigned byte because AsciiChar is a char, which may be signed, so code page
      // bytes such as 0x82 would otherwise compare as negative.
      EXPECT_EQ(static_cast<std::uint8_t>(key.uChar.AsciiChar), c.character);
      EXPECT_EQ(key.dwControlKeyState, c.controlKeyState);
    }
  }
}

// A record in brief: "+" or "-" for press or release, the scan code, the character, S for Shift
// and C for Ctrl.
std::string Describe(const INPUT_RECORD& record) {
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  char text[32];
  // For example a press of scan code 0x1E typing 'A' with Shift gives "+1E:41S".
  std::snprintf(text, sizeof text, "%c%02X:%02X%s%s", key.bKeyDown != FALSE ? '+' : '-',
                key.wVirtualScanCode, static_cast<std::uint8_t>(key.uChar.AsciiChar),
                (key.dwControlKeyState & SHIFT_PRESSED) != 0 ? "S" : "",
                (key.dwControlKeyState & LEFT_CTRL_PRESSED) != 0 ? "C" : "");
  return text;
}

std::string Describe(const std::vector<INPUT_RECORD>& records) {
  std::string text;
  for (const INPUT_RECORD& record : records) text += (text.empty() ? "" : " ") + Describe(record);
  return text;
}

TEST(TypedTextRecords, EachCharacterIsItsUsKeyPressedAndReleased) {
  const struct {
    std::u32string text;
    const char* records;
  } cases[] = {
      {U"a", "+1E:61 -1E:61"},
      {U"A", "+1E:41S -1E:41S"},
      {U"3.5", "+04:33 -04:33 +34:2E -34:2E +06:35 -06:35"},
      {U" ", "+39:20 -39:20"},
      {U"\r", "+1C:0D -1C:0D"},
      {U"\n", "+1C:0D -1C:0D"},
      {U"a\r\nb", "+1E:61 -1E:61 +1C:0D -1C:0D +30:62 -30:62"},
      {U"\n\r", "+1C:0D -1C:0D +1C:0D -1C:0D"},
      {U"\b", "+0E:08 -0E:08"},
      {U"\t", "+0F:09 -0F:09"},
      {U"\x03", "+2E:03C -2E:03C"},
      {U"\u00e9", "+00:82 -00:82"},
      {U"\u20ac", ""},
      {U"", ""},
  };
  // A carriage return or a line feed alone each make one Enter, and CR followed by LF also makes
  // only one, while LF then CR makes two. A code page character with no US key gets scan code 0,
  // and one outside the code page makes no records.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.records));
    EXPECT_EQ(Describe(TypedTextRecords(c.text)), c.records);
  }
}

TEST(TypedTextRecords, TheKeysAPhoneLacks) {
  EXPECT_EQ(Describe(EnterKeyRecords()), "+1C:0D -1C:0D");
  EXPECT_EQ(Describe(EscapeKeyRecords()), "+01:1B -01:1B");
}

// Each successful MoveNextInto adds one key's records to the queue, which is then read out whole
// and bracketed, so the brackets show how the feed split its input.
std::string DrainOneKeyAtATime(InputFeed& feed) {
  emulated::InputQueue queue;
  std::string keys;
  while (feed.MoveNextInto(queue)) {
    std::vector<INPUT_RECORD> moved(queue.Size());
    queue.Read(moved.data(), static_cast<DWORD>(moved.size()));
    keys += "[" + Describe(moved) + "]";
  }
  return keys;
}

TEST(InputFeed, HandsOverInArrivalOrderOneKeyAtATime) {
  InputFeed feed;
  feed.PushText(U"a\r\n\u20acb");
  feed.PushRecords({KeyRecordOf(Key("Escape", 27))});
  feed.PushText(U"");
  feed.PushText(U"c");
  EXPECT_FALSE(feed.Empty());
  // The euro sign, outside the code page, leaves nothing and the CR LF pair is one Enter. The
  // Escape pushed as a single press record stays a single record, and the empty text adds nothing.
  EXPECT_EQ(DrainOneKeyAtATime(feed),
            "[+1E:61 -1E:61][+1C:0D -1C:0D][+30:62 -30:62][+01:1B][+2E:63 -2E:63]");
  EXPECT_TRUE(feed.Empty());
}

TEST(InputFeed, LeavesAQueueThatHoldsRecordsAsItIsWhenEmpty) {
  InputFeed feed;
  emulated::InputQueue queue;
  EXPECT_FALSE(feed.MoveNextInto(queue));
  EXPECT_TRUE(queue.Empty());
  // Text made only of characters with no record is used up without moving anything, so
  // MoveNextInto reports false and the feed ends empty.
  feed.PushText(U"\u20ac\u20ac");
  EXPECT_FALSE(feed.MoveNextInto(queue));
  EXPECT_TRUE(feed.Empty());
}

}  // namespace
}  // namespace mirvane::platform::web
