#include "platform/posix/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/descriptors.h"

namespace mirvane::platform::posix {
namespace {

// ---- Reached from signal handlers ---------------------------------------------------------------
// A handler may run between any two steps of the main thread, so everything from here to the end
// of the handlers uses only plain values and system calls: no allocation, no stdio, no locks. The
// values are written by the main thread, except where noted.

struct SessionState {
  int ttyFd = -1;
  int screenFd = -1;
  termios saved{};
  bool savedValid = false;
  SessionSettings settings = SessionSettings::Raw;
  volatile sig_atomic_t held = 0;     // the session's settings are in force
  volatile sig_atomic_t leaving = 0;  // the process is ending: the terminal is not taken again
  volatile sig_atomic_t processedInput = 1;
  volatile sig_atomic_t coloursSent = 0;
  volatile sig_atomic_t shapeSent = 0;
  volatile sig_atomic_t titlePushed = 0;
  volatile sig_atomic_t drawn = 0;
  volatile sig_atomic_t lastRow = 0;  // the terminal's last row showing the buffer, 1-based
  volatile sig_atomic_t terminalRows = 0;
  int wakeRead = -1;
  int wakeWrite = -1;
  volatile sig_atomic_t resized = 0;    // set by SIGWINCH
  volatile sig_atomic_t continued = 0;  // set by SIGCONT
};
SessionState state;

char* PutNumber(char* at, int value) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 12);
  while (count > 0) *at++ = digits[--count];
  return at;
}

char* PutText(char* at, const char* text) {
  while (*text != '\0') *at++ = *text++;
  return at;
}

termios SessionSettingsOf(const termios& saved, SessionSettings settings, bool processedInput) {
  termios taken = saved;
  if (settings == SessionSettings::Raw) {
    // No echo, no lines, no Ctrl+V or Ctrl+O handling.
    taken.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    // Ctrl+S and Ctrl+Q are keys; CR stays CR, so Enter and Ctrl+J differ.
    taken.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    taken.c_cc[VMIN] = 1;
    taken.c_cc[VTIME] = 0;
  }
  // Signals only from the keys kept here: Ctrl+\ is the break key; Ctrl+C is a key unless
  // processed input is on; the suspend key stays the user's own (Ctrl+Z unless they chose
  // another), and the delayed suspend of the BSDs and macOS (Ctrl+Y) is off.
  taken.c_lflag |= ISIG;
  taken.c_cc[VQUIT] = 0x1C;
  taken.c_cc[VINTR] = processedInput ? 0x03 : _POSIX_VDISABLE;
#ifdef VDSUSP
  taken.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  return taken;
}

// Not in the foreground the terminal is the shell's (or another job's). A terminal that is not
// the controlling one has no foreground: it is always the session's.
bool InForeground() {
  const pid_t group = ::tcgetpgrp(state.ttyFd);
  return group < 0 || group == ::getpgrp();
}

void ApplySessionSettings() {
  if (!state.savedValid) return;
  const termios taken = SessionSettingsOf(state.saved, state.settings, state.processedInput != 0);
  if (::tcsetattr(state.ttyFd, TCSANOW, &taken) == 0) state.held = 1;
}

// Puts the saved settings back even from the background, where a stop in the middle (SIGSTOP,
// which nothing can catch) may have left the session's own in force.
void ApplySavedSettings() {
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &previous);
  ::tcsetattr(state.ttyFd, TCSANOW, &state.saved);  // output flags never change: no drain
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// What undoes the draws: colours, cursor shape and visibility, the title, and the cursor put
// below the program's last row, where the shell's prompt goes.
char* PutRestoreSequence(char* at) {
  if (state.coloursSent) at = PutText(at, "\x1b[0m");
  if (state.shapeSent) at = PutText(at, "\x1b[0 q");
  if (state.drawn) at = PutText(at, "\x1b[?25h");
  if (state.titlePushed) at = PutText(at, "\x1b[23;2t");
  if (state.drawn) {
    if (state.lastRow < state.terminalRows) {
      at = PutText(at, "\x1b[");
      at = PutNumber(at, state.lastRow + 1);
      at = PutText(at, "H");
    } else {
      at = PutText(at, "\x1b[");
      at = PutNumber(at, state.terminalRows);
      at = PutText(at, "H\r\n");
    }
  }
  return at;
}

}  // namespace

void RestoreTerminal() {
  if (!state.held) return;
  // Sequences only to a terminal this process has in front: from the background they would land
  // in the shell's lines.
  if (InForeground()) {
    char sequence[128];
    const char* end = PutRestoreSequence(sequence);
    WriteAll(state.screenFd, {sequence, static_cast<std::size_t>(end - sequence)});
  }
  ApplySavedSettings();
  state.titlePushed = 0;
  state.held = 0;
}

namespace {

void Wake() {
  if (state.wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(state.wakeWrite, &byte, 1);
  }
}

void OnFatalSignal(int signal) {
  state.leaving = 1;
  RestoreTerminal();
  if (signal == SIGQUIT) {  // the break key ends the run; it is not a crash worth a core file
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // delivered with its default action once this handler returns
}

void OnStop(int) {
  const int savedErrno = errno;
  RestoreTerminal();
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
  struct sigaction again {};
  again.sa_handler = OnStop;
  sigemptyset(&again.sa_mask);
  ::sigaction(SIGTSTP, &again, nullptr);
  errno = savedErrno;
}

// Back from a stop, caught or not. In the foreground the terminal is taken again at once, and the
// main loop asks its size and draws the whole screen anew; in the background (bg) it is the
// shell's, so the session lets go of it until the process is brought to the foreground.
void OnContinue(int) {
  const int savedErrno = errno;
  if (state.savedValid && !state.leaving) {
    if (InForeground()) {
      ApplySessionSettings();
    } else {
      state.held = 0;
    }
    state.continued = 1;
    Wake();
  }
  errno = savedErrno;
}

void OnResize(int) {
  state.resized = 1;
  Wake();
}

// ---- End of what signal handlers reach ----------------------------------------------------------

// For an exit that does not come through ExitProcess.
void LeaveTerminal() {
  state.leaving = 1;
  RestoreTerminal();
}

// A signal ignored when the program started (nohup, a background job) stays ignored.
void InstallHandler(int signal, void (*handler)(int)) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

void InstallSignalHandlers() {
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGSEGV,
                           SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ}) {
    InstallHandler(signal, OnFatalSignal);
  }
  InstallHandler(SIGTSTP, OnStop);
  InstallHandler(SIGCONT, OnContinue);
  InstallHandler(SIGWINCH, OnResize);
}

// The handlers wake a waiting select through this pipe of the process's own.
void OpenWakePipe() {
  int ends[2];
  if (::pipe(ends) != 0) return;
  for (int& end : ends) {
    end = MoveAboveStandardStreams(end);
    if (end < 0) continue;
    ::fcntl(end, F_SETFD, FD_CLOEXEC);
    ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  state.wakeRead = ends[0];
  state.wakeWrite = ends[1];
}

}  // namespace

bool SaveTerminal(int ttyFd, int screenFd) {
  if (::tcgetattr(ttyFd, &state.saved) != 0) return false;
  state.ttyFd = ttyFd;
  state.screenFd = screenFd;
  state.savedValid = true;
  return true;
}

void StartSession(SessionSettings settings) {
  state.settings = settings;
  OpenWakePipe();
  InstallSignalHandlers();
  std::atexit(LeaveTerminal);
  if (InForeground()) ApplySessionSettings();
}

int ScreenFd() { return state.screenFd; }

TerminalSize ReadTerminalSize() {
  winsize size{};
  if (::ioctl(state.screenFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    ::ioctl(state.ttyFd, TIOCGWINSZ, &size);
  }
  return {size.ws_col > 0 ? size.ws_col : 80, size.ws_row > 0 ? size.ws_row : 24};
}

void SetProcessedInput(bool on) {
  state.processedInput = on ? 1 : 0;
  if (state.held) ApplySessionSettings();
}

bool HoldTerminal() {
  if (!state.held && !state.leaving && state.savedValid && InForeground()) {
    ApplySessionSettings();
    if (state.held) state.continued = 1;  // taken again: the screen is drawn anew
  }
  return state.held != 0;
}

void NoteDrawn(bool coloursSent, bool shapeSent, int lastRow, int terminalRows) {
  state.coloursSent = coloursSent ? 1 : 0;
  state.shapeSent = shapeSent ? 1 : 0;
  state.terminalRows = terminalRows;
  state.lastRow = lastRow;
  state.drawn = 1;
}

bool TitlePushed() { return state.titlePushed != 0; }
void NoteTitlePushed() { state.titlePushed = 1; }

bool ResizePending() { return state.resized != 0; }
bool ContinuePending() { return state.continued != 0; }

bool TakeResize() {
  if (!state.resized) return false;
  state.resized = 0;
  return true;
}

bool TakeContinue() {
  if (!state.continued) return false;
  state.continued = 0;
  return true;
}

int WakeFd() { return state.wakeRead; }

void MarkEnding() { state.leaving = 1; }

}  // namespace mirvane::platform::posix
