// The host of a web page: the console (web_console.h) drawn into the page and fed by its keys;
// each role of the platform over it. The JavaScript half (page/page.js) draws, takes the keys,
// shows the box and resumes the program when input arrives.
//   web_roles.cpp           the console screen, the console input and the process services
//   web_window_library.cpp  the title, the icon and the box
//   page_exports.cpp        what the page calls: keys, text, address answers, copy link and results
//   browser.h               what the host calls in the page
#pragma once

#include "platform/console_input.h"
#include "platform/console_screen.h"
#include "platform/process_services.h"
#include "platform/window_library.h"

namespace mirvane::platform::web {

ConsoleScreen& ScreenRole();
ConsoleInput& InputRole();
ProcessServices& ProcessRole();
WindowLibrary& WindowLibraryRole();

}  // namespace mirvane::platform::web
