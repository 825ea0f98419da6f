#include "platform/native_host.h"

#include "platform/posix/posix_host.h"

namespace mirvane::platform {

void InstallNativeHosts() {
  InstalledHost<ConsoleScreen>::Replace(&posix::ScreenRole());
  InstalledHost<ConsoleInput>::Replace(&posix::InputRole());
  InstalledHost<ProcessServices>::Replace(&posix::ProcessRole());
  InstalledHost<WindowLibrary>::Replace(&posix::WindowLibraryRole());
}

}  // namespace mirvane::platform
