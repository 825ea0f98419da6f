// The terminal session: the terminal on standard input taken for the run (raw for the screen, or
// its own line editing for line mode) and given back as it was found on every way out (an exit,
// the end of input, a fatal signal, a stop). It is taken only while the process is in the
// terminal's foreground: at start, and again after a continue, once the process is back there. The
// state lives in one place the signal handlers can reach; the host tells it what the terminal shows
// so that giving it back can undo exactly that.
#pragma once

namespace mirvane::platform::posix {

// The settings the session takes the terminal into.
enum class SessionSettings {
  Raw,    // every key as it is typed, no echo: the program draws and edits
  Lines,  // the terminal's own line editing and echo, as found
};

// Saves the settings of the terminal at ttyFd, shown on screenFd. False, nothing kept, when they
// cannot be read: then there is no session.
bool SaveTerminal(int ttyFd, int screenFd);
// Opens the wake pipe, installs the signal handlers and the restore at exit, then takes the
// terminal if the process is in its foreground. After SaveTerminal.
void StartSession(SessionSettings settings);

int ScreenFd();
struct TerminalSize {
  int columns;
  int rows;
};
// The terminal's size, from the screen's descriptor or else the terminal's; 80x24 when neither
// says.
TerminalSize ReadTerminalSize();

// Ctrl+C as a signal (processed input) or as a key; applied at once.
void SetProcessedInput(bool on);

// Whether the session holds the terminal, taking it first if it is free to: the process is in the
// terminal's foreground and not ending. While it does not, nothing may be drawn or read.
bool HoldTerminal();

// What the last draw left on the terminal: what giving it back must reset, and the rows it used
// (lastRow 1-based), so the shell's prompt comes back below them.
void NoteDrawn(bool coloursSent, bool shapeSent, int lastRow, int terminalRows);
// Whether the terminal's own title has been saved to come back when the terminal is given back.
bool TitlePushed();
void NoteTitlePushed();

// Set by the signal handlers, for the main loop: the terminal was resized, or the process was
// continued after a stop (the terminal may have been resized and redrawn by others meanwhile). The
// Take forms clear what they report.
bool ResizePending();
bool ContinuePending();
bool TakeResize();
bool TakeContinue();

// The read end of the pipe a handler writes to so that a waiting select returns; -1 without one.
int WakeFd();

// The process is ending: a continue no longer takes the terminal again.
void MarkEnding();
// Gives the terminal back as it was found; safe to repeat, safe in a signal handler.
void RestoreTerminal();

}  // namespace mirvane::platform::posix
