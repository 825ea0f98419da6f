/*
 * Finds out what the environment and the terminfo files say about the terminal. ReadTerminfoEntry
 * searches the directories named by TERMINFO, HOME and TERMINFO_DIRS, trying each candidate name
 * in each one, and returns the raw bytes of the first file that opens. ReadScreenCapabilities
 * passes those bytes, or none, to the judgments in capabilities.h, together with NO_COLOR,
 * COLORTERM and TERM.
 */
#include "platform/posix/terminal_environment.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mirvane::platform::posix {
namespace {

std::optional<std::vector<std::uint8_t>> ReadTerminfoEntry(const char* term) {
  const std::vector<std::string> names = terminal::TerminfoEntryNames(term);
  if (names.empty()) return std::nullopt;
  const std::vector<std::string> directories = terminal::TerminfoDirectories(
      std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS"));
  for (const std::string& directory : directories) {
    for (const std::string& name : names) {
      // Directory order outranks name order, and the first file that opens wins even when it is
      // empty.
      std::ifstream file(directory + "/" + name, std::ios::binary);
      if (!file) continue;
      return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
    }
  }
  return std::nullopt;
}

}  // namespace

bool LocaleIsUtf8() {
  return terminal::LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                std::getenv("LANG"));
}

const char* TermVariable() { return std::getenv("TERM"); }

ScreenCapabilities ReadScreenCapabilities(const char* term) {
  const auto entry = ReadTerminfoEntry(term);
  // When no entry is found, FeaturesFor gets an empty span rather than a null one.
  const std::span<const std::uint8_t> entryBytes =
      entry ? std::span<const std::uint8_t>(*entry) : std::span<const std::uint8_t>();
  ScreenCapabilities capabilities;
  capabilities.colours = terminal::ColourModeFor(
      std::getenv("NO_COLOR"), std::getenv("COLORTERM"), term,
      entry ? terminal::TerminfoColours(*entry) : std::nullopt, entry.has_value());
  capabilities.features = terminal::FeaturesFor(term, entryBytes);
  return capabilities;
}

}  // namespace mirvane::platform::posix
