// The process's command line, as main hands it to the POSIX host: read before anything else, so
// that --help, --version and a refusal end the process before the terminal is touched; the whole
// line kept for the process frame, which ignores it.
#pragma once

#include <string>

namespace mirvane::platform::posix {

// What the command line asks for. The words are read in order and the first that decides wins:
//   mirvane                   -> Run
//   mirvane -h, --help, -hV   -> Help
//   mirvane -V, --version     -> Version
//   mirvane --bogus, -x       -> Refuse, "unrecognized option '--bogus'"
//   mirvane foo, -- --help    -> Refuse, "unexpected argument 'foo'"
// "--" ends the options; a lone "-" is an argument.
struct CommandLineRequest {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::string refusal;  // for Refuse: what is wrong, without the program's name
};

CommandLineRequest ReadCommandLine(int argc, const char* const* argv);
// What --help and --version print on standard output.
std::string HelpText();
std::string VersionText();
// What a refusal prints on standard error, the program's name first.
std::string RefusalText(const std::string& refusal);

// Keeps the command line: the arguments joined by blanks, program name first, each quoted where
// it holds a blank or is empty.
void KeepCommandLine(int argc, const char* const* argv);
// The command line kept; "mirvane" when there was none.
const std::string& CommandLine();

}  // namespace mirvane::platform::posix
