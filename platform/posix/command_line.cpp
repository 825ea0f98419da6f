#include "platform/posix/command_line.h"

#include <fstream>
#include <iterator>

namespace mirvane::platform::posix {

// The command line, program name first, from the kernel's copy of argv.
std::string ReadCommandLine() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string line;
  std::size_t start = 0;
  while (start < raw.size()) {
    std::size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    const std::string argument = raw.substr(start, end - start);
    if (!line.empty()) line += ' ';
    const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    line += quote ? '"' + argument + '"' : argument;
    start = end + 1;
  }
  return line.empty() ? std::string("mirvane") : line;
}

}  // namespace mirvane::platform::posix
