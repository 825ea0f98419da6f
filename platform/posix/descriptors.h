// The descriptor calls the host shares: waits that work on every POSIX terminal, a write that
// writes everything, and the host's own descriptors kept clear of 0, 1 and 2.
#pragma once

#include <string_view>

namespace mirvane::platform::posix {

// Blocks until fd has input or an end to read, wakeFd (-1 for none) has been written to, or
// timeoutMs passes (-1: no limit). True when fd is ready; fd -1 waits for the wake alone. Safe in a
// signal handler.
bool WaitReadable(int fd, int wakeFd, int timeoutMs);
// Blocks until fd can be written to or timeoutMs passes. Safe in a signal handler.
void WaitWritable(int fd, int timeoutMs);

// Writes every byte, riding out interruptions and a descriptor someone else made non-blocking.
// False, with errno set, when a write fails (a full disk, a terminal gone). Safe in a signal
// handler.
bool WriteAll(int fd, std::string_view bytes);

// Moves a descriptor of the host's own to 3 or above (close-on-exec), so that it never stands in
// for a standard stream that was closed at start; the descriptor it moved to, or -1.
int MoveAboveStandardStreams(int fd);

}  // namespace mirvane::platform::posix
