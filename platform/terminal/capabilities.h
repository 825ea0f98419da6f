// What the environment says about the terminal: whether it takes UTF-8, whether it is a screen at
// all, and how many colours it shows (from NO_COLOR, COLORTERM and its terminfo entry).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mirvane::platform::terminal {

enum class ColourMode {
  None,     // no colour sequences at all
  Eight,    // SGR 30-37 and 40-47; bright foregrounds as bold
  Sixteen,  // SGR 30-37, 90-97, 40-47, 100-107
};

// LC_ALL, then LC_CTYPE, then LANG: the first one set and not empty names the character set.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);
// TERM unset, empty or "dumb": a stream of text, not a screen.
bool TermIsPlain(const char* term);
// The `colors` number of a compiled terminfo entry (legacy or 32-bit format); nothing when the
// entry is malformed or does not give it.
std::optional<int> TerminfoColours(std::span<const std::uint8_t> entry);
// NO_COLOR set and not empty: none. COLORTERM set: sixteen. Otherwise by the terminfo colours:
// 16 or more sixteen, 8 to 15 eight, fewer none; no entry found: sixteen.
ColourMode ColourModeFor(const char* noColor, const char* colorTerm,
                         std::optional<int> terminfoColours, bool terminfoFound);
// The compiled terminfo entry of a terminal type, from the places ncurses looks ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, the system's); nothing when none is found.
std::optional<std::vector<std::uint8_t>> ReadTerminfoEntry(const char* term);

}  // namespace mirvane::platform::terminal
