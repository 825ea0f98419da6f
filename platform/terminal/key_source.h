// Where the console's keys come from: the bytes read from the input, the keys they make, and the
// end of the input. A terminal's keys (key_stream.h) wait on the clock to tell Esc from a
// sequence; answers taken as lines (line_stream.h) wait on nothing but their bytes.
#pragma once

#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace mirvane::platform::terminal {

class KeySource {
 public:
  virtual ~KeySource() = default;

  // Bytes that arrived just now.
  virtual void Append(std::string_view bytes) = 0;
  // The input has ended: what is pending is decided as it stands.
  virtual void End() = 0;
  virtual bool HasPending() const = 0;
  // The key at the front of the pending bytes (or bytes dropped as no key), consumed; NeedMore,
  // consuming nothing, while they may still grow into a key or none are left.
  virtual Decoded Next() = 0;
  // How long a wait for more bytes may block, at most limitMs: no longer than until the pending
  // bytes are decided without more.
  virtual int WaitLimitMs(int limitMs) const = 0;
};

}  // namespace mirvane::platform::terminal
