// The key stream: the bytes a terminal has sent that have not become keys yet, and the wait that
// tells a lone Esc from the start of a key's sequence. An incomplete start is decided as it stands
// once kEscapeWait has passed since its last byte, or once the input has ended.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace mirvane::platform::terminal {

using Clock = std::chrono::steady_clock;

// How long a lone ESC waits for the rest of a sequence: instant to a person, enough for SSH.
inline constexpr auto kEscapeWait = std::chrono::milliseconds(75);

class KeyStream {
 public:
  // now: the clock the wait is measured on.
  explicit KeyStream(bool utf8, std::function<Clock::time_point()> now = Clock::now);

  // Bytes that arrived just now.
  void Append(std::string_view bytes);
  bool HasPending() const { return start_ < pending_.size(); }

  // The key at the front of the pending bytes (or bytes dropped as no key), consumed; NeedMore,
  // consuming nothing, while they begin a key that may still grow or there are none.
  Decoded Next(bool inputEnded = false);

  // How long a wait for more bytes may block, at most limitMs: no longer than the Esc wait of the
  // bytes pending.
  int WaitLimitMs(int limitMs) const;

 private:
  bool utf8_;
  std::function<Clock::time_point()> now_;
  std::string pending_;
  std::size_t start_ = 0;  // pending_ before it is consumed
  Clock::time_point lastByte_{};
};

}  // namespace mirvane::platform::terminal
