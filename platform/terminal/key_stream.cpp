#include "platform/terminal/key_stream.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace mirvane::platform::terminal {
namespace {

// Consumed bytes are let go of once there are this many and they are at least half the pending
// bytes: a paste is not copied again after every key.
constexpr std::size_t kCompactAfter = 4096;

}  // namespace

KeyStream::KeyStream(bool utf8, std::function<Clock::time_point()> now)
    : utf8_(utf8), now_(std::move(now)) {}

void KeyStream::Append(std::string_view bytes) {
  pending_.append(bytes);
  lastByte_ = now_();
}

Decoded KeyStream::Next(bool inputEnded) {
  const bool final = inputEnded || now_() - lastByte_ >= kEscapeWait;
  const std::span<const std::uint8_t> bytes{
      reinterpret_cast<const std::uint8_t*>(pending_.data()) + start_, pending_.size() - start_};
  const Decoded decoded = DecodeKey(bytes, utf8_, final);
  start_ += decoded.consumed;
  if (start_ == pending_.size()) {
    pending_.clear();
    start_ = 0;
  } else if (start_ >= kCompactAfter && start_ * 2 >= pending_.size()) {
    pending_.erase(0, start_);
    start_ = 0;
  }
  return decoded;
}

int KeyStream::WaitLimitMs(int limitMs) const {
  if (!HasPending()) return limitMs;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastByte_ + kEscapeWait - now_());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, limitMs));
}

}  // namespace mirvane::platform::terminal
