#include "platform/native_host.h"

#include "platform/windows/console_state.h"
#include "platform/windows/windows_host.h"

namespace mirvane::platform {

void InstallNativeHosts(int, char**) {  // the program ignores its command line
  win32::ConsoleState();  // from now on a console control event gives the console state back
  InstalledHost<ConsoleScreen>::Replace(&win32::ScreenRole());
  InstalledHost<ConsoleInput>::Replace(&win32::InputRole());
  InstalledHost<ProcessServices>::Replace(&win32::ProcessRole());
  InstalledHost<WindowLibrary>::Replace(&win32::WindowLibraryRole());
}

}  // namespace mirvane::platform
