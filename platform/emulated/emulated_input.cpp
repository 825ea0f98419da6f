/*
 * Serves console input from the host's InputQueue. Only CONIN$ is always accepted, and standard
 * input is accepted only when the host's hook says it is the console. Before each peek or read,
 * the host's fill hook runs so that input which has arrived is seen.
 */
#include "platform/emulated/emulated_input.h"

#include "platform/emulated/console_handles.h"

namespace mirvane::platform::emulated {

EmulatedInput::EmulatedInput(InputQueue& queue, InputHooks hooks)
    : queue_(queue), hooks_(std::move(hooks)) {}

bool EmulatedInput::ReadsFrom(HANDLE input) const {
  if (input == kConsoleInput) return true;
  // A missing hook means standard input is not the console, and it is refused.
  return input == kStandardInput && hooks_.standardInputIsConsole &&
         hooks_.standardInputIsConsole();
}

void EmulatedInput::Fill() {
  if (hooks_.fill) hooks_.fill();
}

BOOL EmulatedInput::PeekConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length,
                                      DWORD* read) {
  if (!ReadsFrom(input) || read == nullptr) return FALSE;
  // Fill must run before the queue is looked at, or records that have just arrived would be
  // missed.
  Fill();
  *read = queue_.Peek(buffer, length);
  return TRUE;
}

BOOL EmulatedInput::ReadConsoleInputA(HANDLE input, INPUT_RECORD* buffer, DWORD length,
                                      DWORD* read) {
  if (!ReadsFrom(input) || read == nullptr) return FALSE;
  Fill();
  *read = queue_.Read(buffer, length);
  return TRUE;
}

void EmulatedInput::Sleep(DWORD milliseconds) {
  if (hooks_.pause) hooks_.pause(milliseconds);
}

BOOL EmulatedInput::MessageBeep(UINT) {
  if (hooks_.bell) hooks_.bell();
  // The result is TRUE whether or not there is a bell hook.
  return TRUE;
}

}  // namespace mirvane::platform::emulated
