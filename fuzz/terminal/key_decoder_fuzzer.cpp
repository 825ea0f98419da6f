// The key decoder through the key stream, on any bytes: fed whole or cut anywhere, with no time
// passing between the pieces, they give the same keys; with time passing, the keys depend on when
// the bytes arrived and never on when the stream is read; and once the input has ended nothing is
// left undecided.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/key_stream.h"

namespace {

using mirvane::platform::terminal::Clock;
using mirvane::platform::terminal::Decoded;
using mirvane::platform::terminal::DecodeStatus;
using mirvane::platform::terminal::Key;
using mirvane::platform::terminal::KeyStream;

void Check(bool holds) {
  if (!holds) std::abort();
}

struct Piece {
  std::string bytes;
  int gapMs;  // since the piece before
};

// A stream on a clock the caller moves.
class Stream {
 public:
  explicit Stream(bool utf8) : stream_(utf8, [this] { return now_; }) {}

  void Advance(int ms) { now_ += std::chrono::milliseconds(ms); }
  void Append(const std::string& bytes) { stream_.Append(bytes); }

  // Takes every key decided now.
  void Drain(bool inputEnded = false) {
    for (;;) {
      const Decoded decoded = stream_.Next(inputEnded);
      if (decoded.status == DecodeStatus::NeedMore) {
        Check(decoded.consumed == 0);
        Check(!inputEnded || !stream_.HasPending());
        return;
      }
      Check(decoded.consumed > 0);
      if (decoded.status == DecodeStatus::Key) keys.push_back(decoded.key);
    }
  }

  std::vector<Key> keys;

 private:
  Clock::time_point now_{};
  KeyStream stream_;
};

std::vector<Key> ReadWhole(const std::vector<Piece>& pieces, bool utf8) {
  Stream stream(utf8);
  std::string all;
  for (const Piece& piece : pieces) all += piece.bytes;
  stream.Append(all);
  stream.Drain();
  stream.Drain(true);
  return stream.keys;
}

// Read as the pieces come, at their times when timed, with the waits running out between them.
std::vector<Key> ReadAsTheyCome(const std::vector<Piece>& pieces, bool utf8, bool timed) {
  Stream stream(utf8);
  for (const Piece& piece : pieces) {
    if (timed) stream.Advance(piece.gapMs);
    stream.Drain();
    stream.Append(piece.bytes);
    stream.Drain();
  }
  stream.Advance(1000);
  stream.Drain();
  stream.Drain(true);
  return stream.keys;
}

// Read only once everything has come, at the same times.
std::vector<Key> ReadAtTheEnd(const std::vector<Piece>& pieces, bool utf8) {
  Stream stream(utf8);
  for (const Piece& piece : pieces) {
    stream.Advance(piece.gapMs);
    stream.Append(piece.bytes);
  }
  stream.Advance(1000);
  stream.Drain();
  stream.Drain(true);
  return stream.keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool utf8 = provider.ConsumeBool();
  std::vector<Piece> pieces;
  while (provider.remaining_bytes() > 0) {
    const auto length = provider.ConsumeIntegralInRange<std::size_t>(1, 16);
    const int gapMs = provider.ConsumeIntegralInRange<int>(0, 400);
    pieces.push_back({provider.ConsumeBytesAsString(length), gapMs});
  }
  if (pieces.empty()) return 0;

  const std::vector<Key> whole = ReadWhole(pieces, utf8);
  Check(ReadAsTheyCome(pieces, utf8, false) == whole);
  Check(ReadAsTheyCome(pieces, utf8, true) == ReadAtTheEnd(pieces, utf8));
  return 0;
}
