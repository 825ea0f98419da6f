// The hosts of the system being built for: the terminal host on POSIX systems (posix/), the Windows
// console host on Windows (windows/). Built by the folder of that system as mirvane::native_host.
#pragma once

namespace mirvane::platform {

// Installs the system's host of each role, for the rest of the process, handing it the program's
// arguments (the Windows host ignores them).
void InstallNativeHosts(int argc, char** argv);

}  // namespace mirvane::platform
