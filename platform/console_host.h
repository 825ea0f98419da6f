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

// Thrown by a host whose ExitProcess must not end the real process (the in-memory host).
struct ProcessExit {
  UINT code;
};

// Installs a host of all four roles.
void InstallHost(ConsoleHost* host);

template <>
class ScopedHost<ConsoleHost> {
 public:
  explicit ScopedHost(ConsoleHost& host)
      : screen_(host), input_(host), process_(host), library_(host) {}

 private:
  ScopedHost<ConsoleScreen> screen_;
  ScopedHost<ConsoleInput> input_;
  ScopedHost<ProcessServices> process_;
  ScopedHost<WindowLibrary> library_;
};

}  // namespace mirvane::platform
