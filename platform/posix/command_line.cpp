/*
 * Reads the POSIX command line into a request and formats what --help, --version and a refusal
 * print. It also keeps the joined command line in a function-local static. ReadCommandLine returns
 * at the first word that decides. CommandLine gives "mirvane" until KeepCommandLine has stored a
 * non-empty line.
 */
#include "platform/posix/command_line.h"

#include <string_view>

#include "platform/posix/version.h"

namespace mirvane::platform::posix {
namespace {

// A summary of the manual page, mirvane(1).
constexpr std::string_view kHelp = R"(Usage: mirvane
       mirvane --help
       mirvane --version

Works out the delays that time-align the five speakers of a surround layout:
left, right and centre front, left and right surround. It asks whether
distances are in feet or metres, then for each speaker its horizontal distance
from the listening position, measured along the floor, and its height relative
to the listener's ear, and prints for each channel the delay in milliseconds
that makes its sound arrive together with the farthest speaker's.

The answers, in this order (an empty answer takes the default given):
  F or M (either case)                     feet or metres
  horizontal distance to left speaker      empty: 0
  horizontal distance to right speaker     empty: the left speaker's
  height of left/right speakers            empty: 0
  horizontal distance to centre speaker    empty: the right speaker's
  height of centre speaker                 empty: 0
  horizontal distance to left surround     empty: 0
  horizontal distance to right surround    empty: the left surround's
  height of surround speakers              empty: 0
A measurement is read from the start of its answer; a text that is not a number
counts as 0. Then any key ends the program.

Modes, chosen from what standard input is:
  a terminal       the dialogue on its screen; line by line where TERM is dumb,
                   empty or unset. When standard output is not the terminal, the
                   final screen is also written to it as text.
  a pipe or file   the answers are read from it, one per line, and the final
                   screen is written to standard output as text. For example:
                     printf 'M\n3\n3\n\n2\n\n\n\n\n' | mirvane | grep delay

Keys: Enter ends an answer, Backspace corrects it; Ctrl+C is an ordinary key;
Ctrl+\ ends the program at once; Ctrl+Z, or the terminal's own suspend key,
suspends it.

Environment: TERM, NO_COLOR, COLORTERM, TERMINFO, HOME, TERMINFO_DIRS, LC_ALL,
LC_CTYPE, LANG.

Exit status:
  0    a normal run, the final key pressed or in its place the end of standard
       input or the loss of the terminal; also after --help and --version
  1    the input ended, or the terminal could no longer be read, before the last
       answer; or a write failed
  2    the command line was refused: an unknown option or any argument
  255  the process could not set itself up

Options (the first that decides wins; -- ends them):
  -h, --help     print this summary and exit
  -V, --version  print the program's name and version and exit

The manual page, mirvane(1), says more.
)";

// Built on first use and shared by KeepCommandLine and CommandLine, so the default holds until a
// line is kept.
std::string& KeptCommandLine() {
  static std::string line = "mirvane";
  return line;
}

}  // namespace

// Example: words "--" then "--help" set optionsEnded, and the second word then takes the argument
// branch, giving Refuse with "unexpected argument '--help'".
CommandLineRequest ReadCommandLine(int argc, const char* const* argv) {
  using Action = CommandLineRequest::Action;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (optionsEnded || word.size() < 2 || word[0] != '-') {
      return {Action::Refuse, "unexpected argument '" + std::string(word) + "'"};
    } else if (word == "--help") {
      return {Action::Help, {}};
    } else if (word == "--version") {
      return {Action::Version, {}};
    } else if (word[1] == '-') {
      return {Action::Refuse, "unrecognized option '" + std::string(word) + "'"};
    } else if (word[1] == 'h') {  // a cluster is decided by its first letter: -hV is -h
      return {Action::Help, {}};
    } else if (word[1] == 'V') {
      return {Action::Version, {}};
    } else {
      // Only the cluster's first letter is named: "-xV" is refused as "unrecognized option '-x'".
      return {Action::Refuse, "unrecognized option '-" + std::string(1, word[1]) + "'"};
    }
  }
  // Reached only with no words after the program name, or with a lone "--", since every other word
  // returns above.
  return {Action::Run, {}};
}

std::string HelpText() { return std::string(kHelp); }

std::string VersionText() { return std::string("mirvane ") + kVersion + '\n'; }

std::string RefusalText(const std::string& refusal) {
  return "mirvane: " + refusal + "\nTry 'mirvane --help' for more information.\n";
}

// Example: argv {"mirvane", "a b", ""} keeps mirvane "a b" "". The empty word is quoted so it
// still shows, and only blanks and tabs trigger quoting.
void KeepCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!line.empty()) line += ' ';
    const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    if (quote) line += '"';
    line += argument;
    if (quote) line += '"';
  }
  // With argc 0 the line stays empty and the default "mirvane" is left in place.
  if (!line.empty()) KeptCommandLine() = line;
}

const std::string& CommandLine() { return KeptCommandLine(); }

}  // namespace mirvane::platform::posix
