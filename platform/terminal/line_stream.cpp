#include "platform/terminal/line_stream.h"

namespace mirvane::platform::terminal {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBlank = 32;

bool IsLineEnd(char byte) { return byte == '\n' || byte == '\r'; }

// No time passes for a line stream: its keys are decided by its bytes and its end alone.
Clock::time_point Timeless() { return Clock::time_point{}; }

}  // namespace

void LineEndFolder::Fold(std::string& bytes) {
  std::string folded;
  folded.reserve(bytes.size());
  for (const char byte : bytes) {
    if (byte == '\n' && afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      continue;
    }
    afterCarriageReturn_ = byte == '\r';
    folded.push_back(byte == '\n' ? '\r' : byte);
  }
  bytes.swap(folded);
}

LineStream::LineStream(bool utf8) : keys_(utf8, Timeless) {}

void LineStream::Append(std::string_view bytes) {
  if (bytes.empty() || ended_) return;
  lineOpen_ = !IsLineEnd(bytes.back());
  std::string folded(bytes);
  folder_.Fold(folded);
  keys_.Append(folded);
}

void LineStream::End() {
  if (ended_) return;
  if (lineOpen_) keys_.Append("\r");
  lineOpen_ = false;
  ended_ = true;
}

Decoded LineStream::Next() {
  const Decoded decoded = keys_.Next(ended_);
  if (decoded.status == DecodeStatus::Key) Take(decoded.key);
  return decoded;
}

void LineStream::Take(const Key& key) {
  if (key.character == kEnter) {
    current_.number = last_.number + 1;
    last_ = std::move(current_);
    current_ = TakenLine{};
    return;
  }
  // The text as the line editor takes it: Backspace erases, other control characters are not
  // typed.
  if (key.character == kBackspace) {
    if (!current_.cut && !current_.text.empty()) current_.text.pop_back();
  } else if (key.character < kBlank) {
    return;
  } else if (current_.text.size() < TakenLine::kKeptLength) {
    current_.text.push_back(static_cast<char>(key.character));
  } else {
    current_.cut = true;
  }
}

}  // namespace mirvane::platform::terminal
