// The process's command line, as main hands it to the POSIX host: --help and --version answered
// before anything else, and the whole line kept for the process frame, which ignores it.
#pragma once

#include <string>

namespace mirvane::platform::posix {

enum class InformationRequest { None, Help, Version };

// The first --help or --version among the arguments, up to a "--" that ends the options; None
// when neither is there. Every other argument is ignored.
InformationRequest FindInformationRequest(int argc, const char* const* argv);
// What --help and --version print on standard output.
std::string HelpText();
std::string VersionText();

// Keeps the command line: the arguments joined by blanks, program name first, each quoted where
// it holds a blank or is empty.
void KeepCommandLine(int argc, const char* const* argv);
// The command line kept; "mirvane" when there was none.
const std::string& CommandLine();

}  // namespace mirvane::platform::posix
