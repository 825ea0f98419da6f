#include "platform/terminal/key_stream.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace mirvane::platform::terminal {
namespace {

constexpr char kEsc = 0x1B;

// Consumed bytes are let go of once there are this many and they are at least half the pending
// bytes: a paste is not copied again after every key.
constexpr std::size_t kCompactAfter = 4096;

bool BeginsSequence(char byte) { return byte == '[' || byte == 'O'; }

}  // namespace

KeyStream::KeyStream(bool utf8, std::function<Clock::time_point()> now)
    : utf8_(utf8), now_(std::move(now)) {}

void KeyStream::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  arrivals_.push_back({position_ + pending_.size(), now_()});
}

Decoded KeyStream::Next(bool inputEnded) {
  const Decoded decoded = DecodeFrom(start_, inputEnded || ended_, now_());
  Consume(decoded.consumed);
  return decoded;
}

int KeyStream::WaitLimitMs(int limitMs) const {
  if (!HasPending()) return limitMs;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      ArrivalOf(pending_.size() - 1) + kSequenceWait - now_());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, limitMs));
}

Decoded KeyStream::DecodeFrom(std::size_t at, bool inputEnded, Clock::time_point now) const {
  if (at >= pending_.size()) return {};
  if (pending_[at] == kEsc) return DecodeEscapeFrom(at, inputEnded, now);
  return DecodeWithin(at, inputEnded, now);
}

// ESC begins a sequence, is Alt with the next key, or is the Esc key, by when the next byte came.
// An ESC after an ESC is Alt with the Esc key, never Alt with Alt.
Decoded KeyStream::DecodeEscapeFrom(std::size_t at, bool inputEnded, Clock::time_point now,
                                    bool altAllowed) const {
  const Decoded lone = DecodeBytes(at, at + 1, true);
  if (at + 1 == pending_.size()) {
    return inputEnded || WaitIsOver(at, now) ? lone : Decoded{};
  }
  const auto gap = ArrivalOf(at + 1) - ArrivalOf(at);
  if (BeginsSequence(pending_[at + 1]) && gap < kSequenceWait) {
    return DecodeWithin(at, inputEnded, now);
  }
  if (gap >= kAltWait) return lone;
  if (pending_[at + 1] == kEsc) {
    if (!altAllowed) return lone;
    return WithAlt(DecodeEscapeFrom(at + 1, inputEnded, now, false));
  }
  return WithAlt(DecodeWithin(at + 1, inputEnded, now));
}

// The key at `at` that does not hang on an ESC's timing: it takes the bytes that came without a
// pause of kSequenceWait, and is decided as it stands once such a pause has come.
Decoded KeyStream::DecodeWithin(std::size_t at, bool inputEnded, Clock::time_point now) const {
  const Decoded decoded = DecodeBytes(at, pending_.size(), false);
  // The decoder looks at most one byte past a key: the one that breaks a sequence off.
  const std::size_t needed = decoded.status == DecodeStatus::NeedMore
                                 ? pending_.size()
                                 : std::min(pending_.size(), at + decoded.consumed + 1);
  const std::size_t pause = PauseWithin(at, needed);
  if (pause < needed) return DecodeBytes(at, pause, true);
  if (decoded.status == DecodeStatus::NeedMore &&
      (inputEnded || WaitIsOver(pending_.size() - 1, now))) {
    return DecodeBytes(at, pending_.size(), true);
  }
  return decoded;
}

Decoded KeyStream::DecodeBytes(std::size_t at, std::size_t end, bool final) const {
  const std::span<const std::uint8_t> bytes{
      reinterpret_cast<const std::uint8_t*>(pending_.data()) + at, end - at};
  return DecodeKey(bytes, utf8_, final);
}

// The first byte after `at`, before `end`, that came kSequenceWait or more after the byte before
// it; `end` when there is none. Bytes that came together share one arrival, so only the starts of
// arrivals are looked at.
std::size_t KeyStream::PauseWithin(std::size_t at, std::size_t end) const {
  const std::size_t to = position_ + end;
  auto arrival = ArrivalHolding(position_ + at);
  while (arrival != arrivals_.end() && arrival->end < to) {
    const auto next = std::next(arrival);
    if (next->at - arrival->at >= kSequenceWait) return arrival->end - position_;
    arrival = next;
  }
  return end;
}

// The arrival that brought the byte at stream position `position`.
std::deque<KeyStream::Arrival>::const_iterator KeyStream::ArrivalHolding(
    std::size_t position) const {
  return std::upper_bound(arrivals_.begin(), arrivals_.end(), position,
                          [](std::size_t p, const Arrival& a) { return p < a.end; });
}

Clock::time_point KeyStream::ArrivalOf(std::size_t at) const {
  return ArrivalHolding(position_ + at)->at;
}

bool KeyStream::WaitIsOver(std::size_t last, Clock::time_point now) const {
  return now - ArrivalOf(last) >= kSequenceWait;
}

void KeyStream::Consume(std::size_t count) {
  start_ += count;
  while (!arrivals_.empty() && arrivals_.front().end <= position_ + start_) arrivals_.pop_front();
  if (start_ == pending_.size()) {
    position_ += start_;
    pending_.clear();
    start_ = 0;
  } else if (start_ >= kCompactAfter && start_ * 2 >= pending_.size()) {
    position_ += start_;
    pending_.erase(0, start_);
    start_ = 0;
  }
}

}  // namespace mirvane::platform::terminal
