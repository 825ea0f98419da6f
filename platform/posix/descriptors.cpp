/*
 * Waits for a descriptor to become readable or writable, writes a buffer completely, and moves the
 * host's own descriptors off 0, 1 and 2. Each wait uses select() and falls back to poll() for any
 * descriptor from FD_SETSIZE on. A readable wait also watches a wake descriptor and drains it when
 * it fires, so the next wait blocks again.
 */
#include "platform/posix/descriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace mirvane::platform::posix {
namespace {

// Descriptors 0, 1 and 2 are the standard streams; the host's own start here.
constexpr int kFirstOwnDescriptor = 3;

// select() is the wait: poll() on a terminal device answers POLLNVAL on macOS. It cannot watch a
// descriptor from FD_SETSIZE on, where poll() takes over.
bool SelectCanWatch(int fd) { return fd < FD_SETSIZE; }

// A negative timeout gives nullptr, which select() takes as no limit; 2500 ms gives 2 s and 500000
// µs.
timeval* Timeout(int timeoutMs, timeval& storage) {
  if (timeoutMs < 0) return nullptr;
  storage.tv_sec = timeoutMs / 1000;
  storage.tv_usec = static_cast<decltype(storage.tv_usec)>(timeoutMs % 1000) * 1000;
  return &storage;
}

void DrainWake(int wakeFd) {
  char drain[64];
  while (::read(wakeFd, drain, sizeof drain) > 0) {
  }
}

bool PollReadable(int fd, int wakeFd, int timeoutMs) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  if (::poll(fds, 2, timeoutMs) <= 0) return false;  // a negative fd is left out by poll()
  if ((fds[1].revents & POLLIN) != 0) DrainWake(wakeFd);
  // A hang-up, an error or an invalid descriptor also counts as ready, so the caller's read meets
  // the end or the failure.
  return fd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

bool WaitReadable(int fd, int wakeFd, int timeoutMs) {
  if (!SelectCanWatch(fd) || !SelectCanWatch(wakeFd)) return PollReadable(fd, wakeFd, timeoutMs);
  fd_set readable;
  FD_ZERO(&readable);
  if (fd >= 0) FD_SET(fd, &readable);
  if (wakeFd >= 0) FD_SET(wakeFd, &readable);
  timeval storage{};
  // select() takes one more than the highest descriptor; with fd -1 and wakeFd 7 that is 8.
  const int highest = fd > wakeFd ? fd : wakeFd;
  if (::select(highest + 1, &readable, nullptr, nullptr, Timeout(timeoutMs, storage)) <= 0) {
    return false;
  }
  if (wakeFd >= 0 && FD_ISSET(wakeFd, &readable)) DrainWake(wakeFd);
  return fd >= 0 && FD_ISSET(fd, &readable);
}

void WaitWritable(int fd, int timeoutMs) {
  if (!SelectCanWatch(fd)) {
    pollfd wait{fd, POLLOUT, 0};
    ::poll(&wait, 1, timeoutMs);
    return;
  }
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(fd, &writable);
  timeval storage{};
  ::select(fd + 1, nullptr, &writable, nullptr, Timeout(timeoutMs, storage));
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {  // someone else's non-blocking descriptor
      WaitWritable(fd, 100);
    } else {
      return false;
    }
  }
  return true;
}

int MoveAboveStandardStreams(int fd) {
  // Only 0, 1 and 2 are moved; the original is closed even when the duplicate fails and -1 comes
  // back.
  if (fd < 0 || fd >= kFirstOwnDescriptor) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstOwnDescriptor);
  ::close(fd);
  return moved;
}

}  // namespace mirvane::platform::posix
