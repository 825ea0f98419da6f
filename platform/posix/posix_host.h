// The host of a POSIX terminal: the console (terminal_console.h) shown on the terminal and read
// from its keys, taken line by line, or fed by a plain stream without one; each role of the
// platform over it. The terminal session (terminal_session.h) takes the terminal for the run and
// gives it back on every way out and while the process is stopped.
//   console_roles.cpp            the console screen, the console input (the pause and the bell)
//                                and the process services, the emulated ones over the console
//   terminal_window_library.cpp  the title, the console's size and the message box
//   command_line.h               --help, --version and the command line the frame is handed
//   descriptors.h                the waits and the host's own descriptors
#pragma once

#include "platform/console_input.h"
#include "platform/console_screen.h"
#include "platform/process_services.h"
#include "platform/window_library.h"

namespace mirvane::platform::posix {

ConsoleScreen& ScreenRole();
ConsoleInput& InputRole();
ProcessServices& ProcessRole();
WindowLibrary& WindowLibraryRole();

}  // namespace mirvane::platform::posix
