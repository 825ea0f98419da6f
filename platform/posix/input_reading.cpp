// The console's keys: standard input read as it comes, decoded by the mode's key source into key
// records as the console's queue is read, and the waits that keep the keys' timing.
#include <unistd.h>

#include <cerrno>

#include "platform/posix/descriptors.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_session.h"

namespace mirvane::platform::posix {
namespace {

constexpr std::size_t kReadChunk = 4096;

}  // namespace

// A terminal held by others (the process is in the background) is not read: the wait is for the
// signal that brings the process back.
bool TerminalConsole::ReadInput(std::string& bytes, int timeoutMs) {
  if (inputEnded_) return false;
  const bool terminal = mode_->ReadsTerminal();
  if (terminal && !HoldTerminal()) {
    WaitReadable(-1, WakeFd(), timeoutMs);
    return false;
  }
  if (!WaitReadable(STDIN_FILENO, WakeFd(), timeoutMs)) return false;
  char chunk[kReadChunk];
  const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got <= 0) {
    // A terminal that hangs up reads as an end, or fails with EIO: either way its input is over.
    const bool ended = got == 0 || (terminal && errno == EIO);
    NoteEndOfInput(ended ? 0 : errno);
    return false;
  }
  bytes.append(chunk, static_cast<std::size_t>(got));
  return true;
}

void TerminalConsole::NoteEndOfInput(int error) {
  inputEnded_ = true;
  readError_ = error;
  mode_->Keys().End();
}

bool TerminalConsole::ReadAvailable(int timeoutMs) {
  std::string bytes;
  if (!ReadInput(bytes, timeoutMs)) return false;
  mode_->Keys().Append(bytes);
  return true;
}

void TerminalConsole::QueueKey(const terminal::Key& key) {
  for (const INPUT_RECORD& record : terminal::RecordsOf(key)) queue_.Push(record);
}

// Turns the key at the front of the pending bytes into records (or drops bytes that make none);
// false when that key is not complete yet.
bool TerminalConsole::DecodePending() {
  const terminal::Decoded decoded = mode_->Keys().Next();
  if (decoded.status == terminal::DecodeStatus::NeedMore) return false;
  if (decoded.status == terminal::DecodeStatus::Key) QueueKey(decoded.key);
  return true;
}

// The input has ended (a pipe or file at its end, the terminal hung up): its pending bytes are
// taken, decided as final, then one end key. The end key ends the final wait as a key press; an
// answer that is still awaited after it ends the run.
void TerminalConsole::TakeEndOfInput() {
  if (mode_->Keys().HasPending()) return;
  if (endKeyQueued_) InputEnded();
  // A key without a character: a line being typed ignores it and then finds nothing more.
  QueueKey(terminal::Key{0, 0, 0});
  endKeyQueued_ = true;
}

bool TerminalConsole::FillQueue() {
  while (queue_.Empty()) {
    if (mode_->Keys().HasPending() && DecodePending()) continue;
    if (inputEnded_) {
      TakeEndOfInput();
      continue;
    }
    if (!ReadAvailable(0)) return !queue_.Empty();
  }
  return true;
}

void TerminalConsole::WaitForInput(int timeoutMs) {
  mode_->BeforeWait();
  ReadAvailable(mode_->Keys().WaitLimitMs(timeoutMs));
}

}  // namespace mirvane::platform::posix
