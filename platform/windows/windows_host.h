// The Windows console host: each role of the platform done with the kernel32, user32, ole32 and
// oleaut32 calls of the same name, the records copied between the roles' and <windows.h>'s
// (records.h), and the console-window library's entries done with the window calls of
// console_window.h. Two things are added: when the process ends, by ExitProcess or by a console
// control event, the console gets back the input mode and cursor shape the program found
// (console_state.h); and a console input that has gone for good ends the process instead of being
// polled for ever.
//   windows_screen.cpp          the console screen
//   windows_input.cpp           the console input, the pause and the beep
//   windows_process.cpp         the process services
//   windows_window_library.cpp  the console-window library and its OLE strings
#pragma once

#include "platform/console_input.h"
#include "platform/console_screen.h"
#include "platform/process_services.h"
#include "platform/window_library.h"

namespace mirvane::platform::win32 {

ConsoleScreen& ScreenRole();
ConsoleInput& InputRole();
ProcessServices& ProcessRole();
WindowLibrary& WindowLibraryRole();

}  // namespace mirvane::platform::win32
