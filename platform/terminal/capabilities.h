// What the environment's values say about the terminal: whether it takes UTF-8, whether it is a
// screen at all, how many colours it shows (from NO_COLOR, COLORTERM, TERM and its terminfo entry),
// which of the title and cursor-shape sequences it takes, and where its terminfo entry may be.
// The values are the caller's to read (posix/terminal_environment.h); nothing here reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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
// 16 or more sixteen, 8 to 15 eight (sixteen for the xterm family, screen and tmux, which show
// the bright colours whatever their entries say), fewer none; no entry found: sixteen. term is
// TERM, possibly null.
ColourMode ColourModeFor(const char* noColor, const char* colorTerm, const char* term,
                         std::optional<int> terminfoColours, bool terminfoFound);

// What a terminal can be sent beyond cells, colours and cursor moves. A terminal without them
// may show the sequences as text, so each is sent only where the terminal is known to have it.
struct TerminalFeatures {
  bool title = false;        // OSC 2 sets the window title
  bool titleStack = false;   // CSI 22;2 t and CSI 23;2 t save and restore the title
  bool cursorShape = false;  // DECSCUSR, CSI Ps SP q, sets the cursor's shape

  friend bool operator==(const TerminalFeatures&, const TerminalFeatures&) = default;
};

// From TERM (possibly null) and its compiled terminfo entry (empty when none was found): a title
// where the entry has a status line (hs with tsl) or takes xterm's title (XT or TS), a cursor shape
// where it has Ss; all three for the xterm and tmux families, a title for GNU screen's.
TerminalFeatures FeaturesFor(const char* term, std::span<const std::uint8_t> entry);

// Where compiled terminfo entries are looked for, in the order ncurses looks: $TERMINFO,
// $HOME/.terminfo, each directory of $TERMINFO_DIRS, then the system's. Each argument is the
// variable's value, null when unset; empty directories are left out.
std::vector<std::string> TerminfoDirectories(const char* terminfo, const char* home,
                                             const char* terminfoDirs);
// The paths of a terminal type's entry under one of those directories, by its first letter and
// by that letter's hex code ("x/xterm", "78/xterm"); none for a name that is empty or holds "/".
std::vector<std::string> TerminfoEntryNames(const char* term);

}  // namespace mirvane::platform::terminal
