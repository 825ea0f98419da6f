// The key stream: the bytes a terminal has sent that have not become keys yet, and the waits that
// tell a lone Esc from the start of a key's sequence. Each byte keeps the time it arrived, so that
// how the reads cut the bytes never changes the keys:
//   - ESC then "[" or "O" within kSequenceWait begins a sequence, whose later bytes may each come
//     up to kSequenceWait after the one before and still make one key;
//   - ESC then another byte within kAltWait is that key with Alt;
//   - otherwise the ESC is the Esc key, decided once kSequenceWait has passed with nothing after
//     it, and a byte after it is a key of its own.
// Any other key left incomplete (a UTF-8 character cut short) is decided as it stands once
// kSequenceWait has passed since its last byte, or once the input has ended.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_source.h"

namespace mirvane::platform::terminal {

using Clock = std::chrono::steady_clock;

// How long the bytes of one key may straggle: a slow link (SSH over a poor line) can hold an
// arrow key's bytes this far apart. It is also how long a lone Esc waits to be decided.
inline constexpr auto kSequenceWait = std::chrono::milliseconds(250);
// How soon a byte after ESC must come to be Alt with that key: a terminal sends both at once.
inline constexpr auto kAltWait = std::chrono::milliseconds(75);

class KeyStream final : public KeySource {
 public:
  // now: the clock the waits are measured on.
  explicit KeyStream(bool utf8, std::function<Clock::time_point()> now = Clock::now);

  void Append(std::string_view bytes) override;
  void End() override { ended_ = true; }
  bool HasPending() const override { return start_ < pending_.size(); }

  Decoded Next() override { return Next(false); }
  // Next, as though the input had ended when inputEnded is set.
  Decoded Next(bool inputEnded);

  int WaitLimitMs(int limitMs) const override;

 private:
  struct Arrival {
    std::size_t end;  // the stream position just past the bytes that came together
    Clock::time_point at;
  };

  Decoded DecodeFrom(std::size_t at, bool inputEnded, Clock::time_point now) const;
  Decoded DecodeEscapeFrom(std::size_t at, bool inputEnded, Clock::time_point now,
                           bool altAllowed = true) const;
  Decoded DecodeWithin(std::size_t at, bool inputEnded, Clock::time_point now) const;
  Decoded DecodeBytes(std::size_t at, std::size_t end, bool final) const;
  std::size_t PauseWithin(std::size_t at, std::size_t end) const;
  std::deque<Arrival>::const_iterator ArrivalHolding(std::size_t position) const;
  Clock::time_point ArrivalOf(std::size_t at) const;
  bool WaitIsOver(std::size_t last, Clock::time_point now) const;
  void Consume(std::size_t count);

  bool utf8_;
  bool ended_ = false;
  std::function<Clock::time_point()> now_;
  std::string pending_;
  std::size_t start_ = 0;     // pending_ before it is consumed
  std::size_t position_ = 0;  // the stream position of pending_[0]
  std::deque<Arrival> arrivals_;
};

}  // namespace mirvane::platform::terminal
