// The console's keys: the terminal's bytes (or standard input's) read as they come, decoded into
// key records as the console's queue is read, and the waits that keep the Esc key's timeout.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_session.h"

namespace mirvane::platform::posix {
namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr int kInputEndedStatus = 1;

}  // namespace

// Appends what the input has to bytes, waiting at most timeoutMs for something to arrive (or for
// a signal to wake it). False when nothing was read; inputEnded_ tells the input has ended.
bool TerminalConsole::ReadInput(std::string& bytes, int timeoutMs) {
  pollfd fds[2] = {{inputFd_, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
  const nfds_t count = WakeFd() >= 0 ? 2 : 1;
  if (::poll(fds, count, timeoutMs) <= 0) return false;
  if (count == 2 && (fds[1].revents & POLLIN) != 0) DrainWake();
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return false;
  char chunk[kReadChunk];
  const ssize_t got = ::read(inputFd_, chunk, sizeof chunk);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got <= 0) {
    inputEnded_ = true;
    return false;
  }
  bytes.append(chunk, static_cast<std::size_t>(got));
  return true;
}

// Reads what the input has into the key stream.
bool TerminalConsole::ReadAvailable(int timeoutMs) {
  std::string bytes;
  if (!ReadInput(bytes, timeoutMs)) return false;
  if (plain_) lineEnds_.Fold(bytes);
  keys_.Append(bytes);
  return true;
}

void TerminalConsole::QueueKey(const terminal::Key& key) {
  for (const INPUT_RECORD& record : terminal::RecordsOf(key)) queue_.Push(record);
}

// Turns the key at the front of the key stream into records (or drops bytes that make none);
// false when that key is not complete yet.
bool TerminalConsole::DecodePending() {
  const terminal::Decoded decoded = keys_.Next(inputEnded_);
  if (decoded.status == terminal::DecodeStatus::NeedMore) return false;
  if (decoded.status == terminal::DecodeStatus::Key) QueueKey(decoded.key);
  return true;
}

// The input has ended. A terminal that can no longer be read ends the run; standard input first
// gives its pending bytes, decided as final, then one end key.
void TerminalConsole::TakeEndOfInput() {
  if (!plain_) InputEnded();
  if (keys_.HasPending()) return;
  if (endKeyQueued_) InputEnded();  // the end was taken and still an answer is awaited
  // The end of input is a key without a character: it ends the final key wait, and a line being
  // typed ignores it and then finds nothing more.
  QueueKey(terminal::Key{0, 0, 0});
  endKeyQueued_ = true;
}

bool TerminalConsole::FillQueue() {
  while (queue_.Empty()) {
    if (keys_.HasPending() && DecodePending()) continue;
    if (inputEnded_) {
      TakeEndOfInput();
      continue;
    }
    if (!ReadAvailable(0)) return !queue_.Empty();
  }
  return true;
}

void TerminalConsole::InputEnded() {
  MarkEnding();
  Flush();
  RestoreTerminal();
  if (plain_) PrintPlainScreen();
  const char* message = plain_ ? "mirvane: standard input ended while an answer was awaited\n"
                               : "mirvane: the terminal can no longer be read\n";
  WriteAll(STDERR_FILENO, message);
  ::_exit(kInputEndedStatus);
}

void TerminalConsole::WaitForInput(int timeoutMs) { ReadAvailable(keys_.WaitLimitMs(timeoutMs)); }

}  // namespace mirvane::platform::posix
