#include "platform/native_host.h"

#include "platform/web/web_host.h"

namespace mirvane::platform {

// A page has no command line: the process frame is handed the program's name alone.
void InstallNativeHosts(int, char**) {
  InstalledHost<ConsoleScreen>::Replace(&web::ScreenRole());
  InstalledHost<ConsoleInput>::Replace(&web::InputRole());
  InstalledHost<ProcessServices>::Replace(&web::ProcessRole());
  InstalledHost<WindowLibrary>::Replace(&web::WindowLibraryRole());
}

}  // namespace mirvane::platform
