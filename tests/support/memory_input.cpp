/*
 * Feeds scripted keys into the emulated input queue and turns waits that could never end into
 * starve actions or an exit. PeekConsoleInputA counts empty peeks in a row. Sleep starves when
 * nothing is queued or the last peek found nothing, and ReadConsoleInputA starves on an empty
 * queue. Starve runs the next action and clears both wait counters, or else marks the run starved
 * and calls ExitProcess.
 */
#include "tests/support/memory_input.h"

#include <optional>

#include "platform/terminal/us_keyboard.h"
#include "tests/support/records.h"

namespace mirvane::test_support {

MemoryInput::MemoryInput(CallLog& log, const MemoryHandles& handles, ProcessServices& process)
    : log_(log), handles_(handles), process_(process) {}

void MemoryInput::PressKey(std::uint8_t character, WORD scanCode, DWORD state) {
  Queue(KeyDown(character, scanCode, state));
  Queue(KeyUp(character, scanCode, state));
}

void MemoryInput::Type(std::string_view text) {
  for (char byte : text) {
    const auto character = static_cast<std::uint8_t>(byte);
    // Bytes with a US key get its scan code and Shift or Ctrl state; all other bytes get scan code
    // 0 and no state.
    if (const std::optional<terminal::UsKey> key = terminal::UsKeyFor(character)) {
      PressKey(character, key->scanCode, key->ControlKeyState());
    } else {
      PressKey(character, 0);
    }
  }
}

BOOL MemoryInput::PeekConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length,
                                    DWORD* read) {
  log_.Record(Call("PeekConsoleInputA", handles_.Name(input), Number(length)));
  *read = handles_.IsInput(input) ? queue_.Peek(buffer, length) : 0;
  // Any empty peek, even one on a handle that is no input, makes the next Sleep starve with keys
  // queued.
  lastPeekFoundNothing_ = *read == 0;
  if (*read != 0) {
    emptyPeeks_ = 0;
  } else if (++emptyPeeks_ >= kMaxEmptyPeeks) {
    Starve();
  }
  return handles_.IsInput(input) ? TRUE : FALSE;
}

BOOL MemoryInput::ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length,
                                    DWORD* read) {
  log_.Record(Call("ReadConsoleInputA", handles_.Name(input), Number(length)));
  *read = 0;
  if (!handles_.IsInput(input)) return FALSE;
  // The real call blocks on an empty queue; here that is a wait that could never end.
  if (queue_.Empty()) Starve();
  *read = queue_.Read(buffer, length);
  return TRUE;
}

void MemoryInput::Sleep(DWORD milliseconds) {
  log_.Record(Call("Sleep", Number(milliseconds)));
  ++sleepCount_;
  // A sleep between peeks restarts the count of empty peeks in a row.
  emptyPeeks_ = 0;
  if (queue_.Empty() || lastPeekFoundNothing_) Starve();
}

void MemoryInput::Starve() {
  if (!starveActions_.empty()) {
    const auto action = std::move(starveActions_.front());
    starveActions_.pop_front();
    action();
    // The action may have queued keys, so the earlier empty peek no longer counts against the next
    // Sleep.
    lastPeekFoundNothing_ = false;
    emptyPeeks_ = 0;
    return;
  }
  starved_ = true;
  process_.ExitProcess(kStarvedExitCode);
}

BOOL MemoryInput::MessageBeep(UINT type) {
  log_.Record(Call("MessageBeep", Number(type)));
  ++beepCount_;
  return TRUE;
}

}  // namespace mirvane::test_support
