// The platform layer, reached by role. Each role is a small interface with the platform's own
// names and arguments:
//   ConsoleScreen    console_screen.h    the screen buffer: cells, colours, cursor
//   ConsoleInput     console_input.h     the console input queue, the pause and the beep
//   ProcessServices  process_services.h  handles, console modes, start-up information,
//                                        environment, thread storage, memory, exit
//   WindowLibrary    window_library.h    the console-window library and its OLE strings
// The records and constants they pass are in win32_records.h. One host per role is installed at a
// time, each on its own: the program's main installs the native ones (native_host.h), a test the
// ones it runs on. A host class may serve several roles.
//
// Where the hosts live: emulated/ the console emulation the terminal host and the tests keep their
// console in; terminal/ the terminal code that needs no terminal; posix/ the host of a POSIX
// terminal; windows/ the Windows console host; cpu/ the floating-point control word.
#pragma once

#include <utility>

namespace mirvane::platform {

// Ends the process with a message naming the role: a call reached a role before any host of it
// was installed.
[[noreturn]] void NoHostInstalled(const char* role);

// The host installed for one role (Role is one of the four interfaces).
template <typename Role>
class InstalledHost {
 public:
  static Role& Get() {
    if (host_ == nullptr) NoHostInstalled(Role::kRoleName);
    return *host_;
  }
  // Installs host (null for none) and hands back the one it replaces.
  static Role* Replace(Role* host) { return std::exchange(host_, host); }

 private:
  static inline Role* host_ = nullptr;
};

// Installs a host for the life of a scope, then puts back the one it replaced. The role is the
// host's own (Host::Role); a class serving several roles names the one meant: ScopedHost<Role>.
template <typename Role>
class ScopedHost {
 public:
  explicit ScopedHost(Role& host) : replaced_(InstalledHost<Role>::Replace(&host)) {}
  ~ScopedHost() { InstalledHost<Role>::Replace(replaced_); }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  Role* replaced_;
};

template <typename Host>
ScopedHost(Host&) -> ScopedHost<typename Host::Role>;

}  // namespace mirvane::platform
