/*
 * Checks how the keyboard layer turns queued console input records into key presses. PeekKey
 * translates the record at the head of the queue and drops records that are not key presses on the
 * way. ReadKeyChar sleeps, looks and reads until it gets a plain character. WaitKey returns once
 * any key press is at the head and leaves it queued, and Beep asks for the default sound. Each
 * case builds its own TestConsole, whose constructor installs the in-memory host, resets screen
 * and keyboard state and then clears the log, so the log and queue seen afterwards come only from
 * the call under test.
 */
#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/terminal/us_keyboard.h"
#include "tests/support/records.h"

namespace mirvane::console {
namespace {

using namespace test_support;  // the record factories and the Win32 names
using platform::terminal::UsCharacterOf;  // the host's US layout, which the keyboard's agrees with
using enum KeyLength;

// One PeekKey scenario: the records queued before the call, the KeyPress it must return, and how
// many records remain afterwards, which shows what was consumed.
struct PeekCase {
  const char* name;
  std::vector<INPUT_RECORD> records;
  KeyPress expected;
  std::size_t left;  // records still queued afterwards
};

// Each case gets a fresh console, so no record from one case reaches the next. Esc with no
// character yields 0 unless Caps Lock is on, where it yields 27. Esc carrying another character
// keeps that character, except under Caps Lock, where it still yields 27. In the two high-byte
// cases the press is treated as the key the case name gives.
TEST(PeekKey, DropsWhatIsNoKeyPressAndTranslatesTheHeadWithoutRemovingIt) {
  const std::vector<PeekCase> cases = {
      {"empty queue", {}, {None, 0}, 0},
      {"a character", {KeyDown('a', 0x1E)}, {Character, 'a'}, 1},
      {"focus, menu, mouse and size records before it",
       {FocusRecord(true), MenuRecord(3), MouseRecord(1, 1, 1), BufferSizeRecord(80, 25),
        KeyDown('a', 0x1E)},
       {Character, 'a'}, 1},
      {"a release, even with a character", {KeyUp('a', 0x1E)}, {None, 0}, 0},
      {"modifier presses without a character",
       {KeyDown(0, scan::kCtrl), KeyDown(0, scan::kLeftShift), KeyDown(0, scan::kRightShift),
        KeyDown(0, scan::kAlt), KeyDown(0, scan::kCapsLock), KeyDown(0, scan::kNumLock),
        KeyDown(0, scan::kScrollLock), KeyDown('b', 0x30)},
       {Character, 'b'}, 1},
      {"a modifier's scan code with a character", {KeyDown('x', scan::kAlt)}, {Character, 'x'}, 1},
      {"Esc without a character", {KeyDown(0, scan::kEscape)}, {Character, 0}, 1},
      {"Esc without a character, Caps Lock on",
       {KeyDown(0, scan::kEscape, CAPSLOCK_ON)}, {Character, 27}, 1},
      {"Esc with its character", {KeyDown(27, scan::kEscape)}, {Character, 27}, 1},
      {"Esc carrying another character, Caps Lock on",
       {KeyDown('x', scan::kEscape, CAPSLOCK_ON)}, {Character, 27}, 1},
      {"Esc carrying another character", {KeyDown('x', scan::kEscape)}, {Character, 'x'}, 1},
      {"an arrow", {KeyDown(0, scan::kUp, ENHANCED_KEY)}, {Extended, 0}, 1},
      {"F12", {KeyDown(0, scan::kF12)}, {Extended, 0}, 1},
      {"Delete", {KeyDown(0, scan::kDelete, ENHANCED_KEY)}, {Extended, 0}, 1},
      {"an unknown key without a character", {KeyDown(0, 0)}, {Extended, 0}, 1},
      {"Ctrl+C", {KeyDown(3, 0x2E, LEFT_CTRL_PRESSED)}, {Character, 3}, 1},
      {"a repeat count above 1", {KeyDown('r', 0x13, 0, 9)}, {Character, 'r'}, 1},
      {"a byte above 127", {KeyDown(0xE9, 0)}, {Character, 0xE9}, 1},
      {"a modifier with its scan code's high byte set", {KeyDown(0, 0x011D)}, {None, 0}, 0},
      {"Esc with its scan code's high byte set", {KeyDown(0, 0x0101)}, {Character, 0}, 1},
  };
  for (const PeekCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(8, 4);
    for (const INPUT_RECORD& record : c.records) console.host.input.Queue(record);
    const KeyPress key = PeekKey();
    EXPECT_EQ(key.length, c.expected.length);
    EXPECT_EQ(key.character, c.expected.character);
    // A left count of 1 means the head was translated and kept. A count of 0 means every record
    // was dropped; an empty queue gives 0 as well.
    EXPECT_EQ(console.host.input.Queued().Size(), c.left);
    EXPECT_EQ(console.host.log.Count("Sleep"), 0);  // drops are drained without pausing
  }
}

// Under either Alt flag, a scan code from the letters list is reported as Extended with character
// 0, even though the record carries 'e'. The scan codes in others pass their '#' through as a
// character. Both lists are run under both flags, 44 consoles in all.
TEST(PeekKey, AltWithALetterKeyIsAnExtendedKey) {
  const WORD letters[] = {0x10, 0x15, 0x19, 0x1E, 0x22, 0x26, 0x2C, 0x30, 0x32};
  const WORD others[] = {0x02, 0x0B, 0x0C, 0x0F, 0x1A, 0x1B, 0x1C, 0x1D, 0x27, 0x29, 0x2B, 0x33,
                         0x39};
  for (const DWORD alt : {LEFT_ALT_PRESSED, RIGHT_ALT_PRESSED}) {
    for (const WORD scanCode : letters) {
      // The trace prints the scan code and the Alt flag in decimal.
      SCOPED_TRACE("letter scan " + std::to_string(scanCode) + " alt " + std::to_string(alt));
      TestConsole console(8, 4);
      console.host.input.Queue(KeyDown('e', scanCode, alt));
      const KeyPress key = PeekKey();
      EXPECT_EQ(key.length, Extended);
      EXPECT_EQ(key.character, 0);
    }
    for (const WORD scanCode : others) {
      SCOPED_TRACE("other scan " + std::to_string(scanCode) + " alt " + std::to_string(alt));
      TestConsole console(8, 4);
      console.host.input.Queue(KeyDown('#', scanCode, alt));
      const KeyPress key = PeekKey();
      EXPECT_EQ(key.length, Character);
      EXPECT_EQ(key.character, '#');
    }
  }
}

// Only the seven modifier keys are dropped when their press carries no character; every other
// key without one, the neighbours of the modifiers' scan codes included, is an extended key.
TEST(PeekKey, KeysWithoutACharacterAreExtendedUnlessTheyAreModifiers) {
  const WORD extended[] = {0x00, 0x02, 0x1C, 0x1E, 0x29, 0x2B, 0x35, 0x37,
                           0x39, 0x3B, 0x44, 0x47, 0x48, 0x7F, 0xFF};
  for (const WORD scanCode : extended) {
    SCOPED_TRACE("scan " + std::to_string(scanCode));
    TestConsole console(8, 4);
    console.host.input.Queue(KeyDown(0, scanCode));
    const KeyPress key = PeekKey();
    EXPECT_EQ(key.length, Extended);
    EXPECT_EQ(key.character, 0);
    // The extended key is only peeked, so it stays queued.
    EXPECT_EQ(console.host.input.Queued().Size(), 1u);
  }
}

// Builds a console for a single record and returns what PeekKey makes of it. The console is gone
// on return, so callers can check only the KeyPress.
KeyPress PeekOne(const INPUT_RECORD& record) {
  TestConsole console(8, 4);
  console.host.input.Queue(record);
  return PeekKey();
}

// The 21 digit and punctuation keys; their characters come from the US layout table.
constexpr WORD kCapsLockScanCodes[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                       0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1A, 0x1B,
                                       0x27, 0x28, 0x29, 0x2B, 0x33, 0x34, 0x35};

// plain and shifted come from the host's US table, so every expected pair follows that table.
// Under Caps Lock the console may report a key's shifted character without Shift, or its plain one
// with Shift. PeekKey swaps these back, keeps pairs that are already right, passes an unrelated
// character untouched, and corrects nothing when Caps Lock is off.
TEST(PeekKey, CapsLockGivesWhatShiftAloneSelectsOnTheDigitAndPunctuationKeys) {
  for (const WORD scanCode : kCapsLockScanCodes) {
    const std::uint8_t plain = UsCharacterOf(scanCode, false);
    const std::uint8_t shifted = UsCharacterOf(scanCode, true);
    // The trace names the key by its unshifted character.
    SCOPED_TRACE(std::string("key ") + static_cast<char>(plain));
    // Reported inverted: corrected.
    EXPECT_EQ(PeekOne(KeyDown(shifted, scanCode, CAPSLOCK_ON)).character, plain);
    EXPECT_EQ(PeekOne(KeyDown(plain, scanCode, CAPSLOCK_ON | SHIFT_PRESSED)).character, shifted);
    // Reported right: kept.
    EXPECT_EQ(PeekOne(KeyDown(plain, scanCode, CAPSLOCK_ON)).character, plain);
    EXPECT_EQ(PeekOne(KeyDown(shifted, scanCode, CAPSLOCK_ON | SHIFT_PRESSED)).character, shifted);
    // Another character on the key passes.
    EXPECT_EQ(PeekOne(KeyDown(0xA7, scanCode, CAPSLOCK_ON)).character, 0xA7);
    // Without Caps Lock nothing is corrected.
    EXPECT_EQ(PeekOne(KeyDown(shifted, scanCode, 0)).character, shifted);
    EXPECT_EQ(PeekOne(KeyDown(plain, scanCode, SHIFT_PRESSED)).character, plain);
  }
}

// The Caps Lock correction reaches only the 21 digit and punctuation keys. Letters keep whatever
// case the console reported. Space, 13, keypad 7 and a press with scan code 0 all pass their
// characters through unchanged.
TEST(PeekKey, CapsLockLeavesLettersAndOtherKeysToTheConsole) {
  struct Case {
    std::uint8_t character;
    WORD scanCode;
    DWORD state;
  };
  const std::vector<Case> cases = {
      {'A', 0x1E, CAPSLOCK_ON},         {'a', 0x1E, CAPSLOCK_ON | SHIFT_PRESSED},
      {'a', 0x1E, CAPSLOCK_ON},         {' ', 0x39, CAPSLOCK_ON | SHIFT_PRESSED},
      {13, 0x1C, CAPSLOCK_ON},          {'7', 0x47, CAPSLOCK_ON | SHIFT_PRESSED},  // keypad 7
      {'!', 0x00, CAPSLOCK_ON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("character " + std::to_string(c.character));
    EXPECT_EQ(PeekOne(KeyDown(c.character, c.scanCode, c.state)).character, c.character);
  }
}

// The first three records are an enhanced arrow, Esc with no character and an Alt press. Each is
// read and skipped. Every look is logged as Sleep(1), then a one-record peek, then a one-record
// read. Four such rounds end at 'x'.
TEST(ReadKeyChar, SleepsBeforeEveryLookAndSkipsExtendedKeysAndBareEsc) {
  TestConsole console(8, 4);
  console.host.input.Queue(KeyDown(0, scan::kLeft, ENHANCED_KEY));
  console.host.input.Queue(KeyDown(0, scan::kEscape));
  console.host.input.Queue(KeyDown('e', 0x12, LEFT_ALT_PRESSED));
  console.host.input.Queue(KeyDown('x', 0x2D));
  console.host.input.Queue(KeyDown('y', 0x15));
  EXPECT_EQ(ReadKeyChar(), 'x');
  // Only 'y' is left, which shows the skipped records were read, not just peeked.
  EXPECT_EQ(console.host.input.Queued().Size(), 1u);
  EXPECT_EQ(console.host.log.Calls(),
            (Calls{"Sleep(1)", "PeekConsoleInputA(conin,1)", "ReadConsoleInputA(conin,1)",
                   "Sleep(1)", "PeekConsoleInputA(conin,1)", "ReadConsoleInputA(conin,1)",
                   "Sleep(1)", "PeekConsoleInputA(conin,1)", "ReadConsoleInputA(conin,1)",
                   "Sleep(1)", "PeekConsoleInputA(conin,1)", "ReadConsoleInputA(conin,1)"}));
}

// Type queues a press and a release for each character. Three sleeps for three characters means
// the releases are drained inside a look, without a pause of their own.
TEST(ReadKeyChar, TypedAheadKeysAreTakenOnePerSleep) {
  TestConsole console(8, 4);
  console.host.input.Type("abc");
  EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_EQ(ReadKeyChar(), 'b');
  EXPECT_EQ(ReadKeyChar(), 'c');
  EXPECT_EQ(console.host.input.SleepCount(), 3);
}

// Marking standard input as not a console must not matter, because ReadKeyChar reads from the
// console input handle.
TEST(ReadKeyChar, ReadsFromTheConsoleInputHandle) {
  TestConsole console(8, 4);
  // Standard input redirected.
  console.host.handles.SetConsole(MemoryHandles::kStandardInput, false);
  console.host.input.Type("q");
  EXPECT_EQ(ReadKeyChar(), 'q');
}

// A key press of any kind, including Ctrl+C, an extended key, bare Esc or an Alt letter, ends the
// wait with -1. Drops queued before it are removed, so exactly one record remains, and its scan
// code must match the last record queued.
TEST(WaitKey, ReturnsOnAKeyPressAndLeavesItQueued) {
  struct Case {
    const char* name;
    std::vector<INPUT_RECORD> records;
  };
  const std::vector<Case> cases = {
      {"a character", {KeyDown('z', 0x2C)}},
      {"Ctrl+C", {KeyDown(3, 0x2E, LEFT_CTRL_PRESSED)}},
      {"an arrow after drops",
       {KeyUp('a', 0x1E), KeyDown(0, scan::kLeftShift), FocusRecord(false), MenuRecord(1),
        KeyDown(0, scan::kDown, ENHANCED_KEY)}},
      {"F1", {KeyDown(0, scan::kF1)}},
      {"Esc without a character", {KeyDown(0, scan::kEscape)}},
      {"Alt with a letter", {KeyDown('f', 0x21, LEFT_ALT_PRESSED)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole console(8, 4);
    for (const INPUT_RECORD& record : c.records) console.host.input.Queue(record);
    EXPECT_EQ(WaitKey(), -1);
    ASSERT_EQ(console.host.input.Queued().Size(), 1u);
    INPUT_RECORD head;
    console.host.input.Queued().Peek(&head, 1);
    EXPECT_EQ(head.Event.KeyEvent.wVirtualScanCode, c.records.back().Event.KeyEvent.wVirtualScanCode);
    EXPECT_EQ(console.host.log.Count("Sleep"), 0);  // looks before sleeping
  }
}

// The Alt press, its release, the Caps Lock press and the focus record are drained first. With the
// queue then empty, the starve hook types 'k'. WaitKey needs exactly one sleep to see it.
TEST(WaitKey, WaitsThroughModifiersReleasesAndFocusForALaterKey) {
  TestConsole console(8, 4);
  console.host.input.Queue(KeyDown(0, scan::kAlt, LEFT_ALT_PRESSED));
  console.host.input.Queue(KeyUp(0, scan::kAlt));
  console.host.input.Queue(KeyDown(0, scan::kCapsLock, CAPSLOCK_ON));
  console.host.input.Queue(FocusRecord(true));
  // The hook is expected to run once the queue has run dry; it queues both the press and the
  // release of k.
  console.host.OnStarve([](MemoryHost& host) { host.input.Type("k"); });
  EXPECT_EQ(WaitKey(), -1);
  EXPECT_EQ(console.host.input.SleepCount(), 1);
  EXPECT_EQ(console.host.input.Queued().Size(), 2u);  // the press of k and its release
}

// With only modifier presses queued and no hook, the wait cannot end. The memory host ends the run
// with ProcessExit once input is starved, and by then all three presses have been drained.
TEST(WaitKey, NeverEndsOnModifiersAlone) {
  TestConsole console(8, 4);
  console.host.input.Queue(KeyDown(0, scan::kCtrl, LEFT_CTRL_PRESSED));
  console.host.input.Queue(KeyDown(0, scan::kRightShift, SHIFT_PRESSED));
  console.host.input.Queue(KeyDown(0, scan::kNumLock));
  EXPECT_THROW(WaitKey(), test_support::ProcessExit);
  EXPECT_TRUE(console.host.input.Starved());
  EXPECT_TRUE(console.host.input.Queued().Empty());
}

// Beep makes exactly one logged call, MessageBeep with 0.
TEST(Beep, QueuesTheDefaultSound) {
  TestConsole console(8, 4);
  Beep();
  EXPECT_EQ(console.host.log.Calls(), (Calls{"MessageBeep(0)"}));
}

}  // namespace
}  // namespace mirvane::console
