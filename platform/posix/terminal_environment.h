// What this process's environment and the terminfo files on its disk say about its terminal, read
// here and judged by platform/terminal/capabilities.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/terminal/capabilities.h"

namespace mirvane::platform::posix {

// LC_ALL, LC_CTYPE and LANG name UTF-8.
bool LocaleIsUtf8();
// TERM; null when unset.
const char* TermVariable();

// The compiled terminfo entry of a terminal type, from the places ncurses looks; nothing when none
// is found.
std::optional<std::vector<std::uint8_t>> ReadTerminfoEntry(const char* term);

// What a terminal of type term that can place the cursor shows and takes.
struct ScreenCapabilities {
  terminal::ColourMode colours = terminal::ColourMode::None;
  terminal::TerminalFeatures features;
};
ScreenCapabilities ReadScreenCapabilities(const char* term);

}  // namespace mirvane::platform::posix
