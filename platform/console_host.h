// The console host: all four roles in one, while the hosts are being split by role.
#pragma once

#include "platform/console_input.h"
#include "platform/console_screen.h"
#include "platform/process_services.h"
#include "platform/window_library.h"

namespace mirvane::platform {

class ConsoleHost : public ConsoleScreen,
                    public ConsoleInput,
                    public ProcessServices,
                    public WindowLibrary {
 public:
  using Role = ConsoleHost;
};

// Installs a host of all four roles.
void InstallHost(ConsoleHost* host);

// The Windows host, while it still serves all four roles in one.
ConsoleHost& NativeHost();

}  // namespace mirvane::platform
