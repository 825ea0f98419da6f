// What this process's environment and the terminfo files on its disk say about its terminal, read
// here and judged by platform/terminal/capabilities.h.
#pragma once

#include "platform/terminal/capabilities.h"

namespace mirvane::platform::posix {

// LC_ALL, LC_CTYPE and LANG name UTF-8.
bool LocaleIsUtf8();
// TERM; null when unset.
const char* TermVariable();

// What a terminal of type term that can place the cursor shows and takes, by its terminfo entry
// where one is found in the places ncurses looks.
struct ScreenCapabilities {
  terminal::ColourMode colours = terminal::ColourMode::None;
  terminal::TerminalFeatures features;
};
ScreenCapabilities ReadScreenCapabilities(const char* term);

}  // namespace mirvane::platform::posix
