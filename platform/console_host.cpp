/*
 * Hands one console host to the InstalledHost of each of its four roles, so one object serves
 * screen, input, process services and window library.
 */
#include "platform/console_host.h"

namespace mirvane::platform {

void InstallHost(ConsoleHost* host) {
  InstalledHost<ConsoleScreen>::Replace(host);
  InstalledHost<ConsoleInput>::Replace(host);
  InstalledHost<ProcessServices>::Replace(host);
  InstalledHost<WindowLibrary>::Replace(host);
}

}  // namespace mirvane::platform
