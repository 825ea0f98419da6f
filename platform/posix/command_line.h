// The process's command line, as the POSIX host hands it to the process frame.
#pragma once

#include <string>

namespace mirvane::platform::posix {

// The command line, program name first, arguments quoted where they hold blanks; "mirvane" when
// unknown.
std::string ReadCommandLine();

}  // namespace mirvane::platform::posix
