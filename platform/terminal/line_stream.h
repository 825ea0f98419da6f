// The line stream: answers typed ahead as lines (a pipe, a file, or a terminal that hands over
// whole lines) as the keys that type them. Each line end (LF, CR or CR LF) is Enter, and a last
// line without one is ended all the same. Nothing waits on a clock: a key is decided by the bytes
// alone, and an incomplete one only at the end of the input, so however the reads cut the bytes
// the keys are the same. The lines are counted as their Enter is taken, so that a refused answer
// can be named by its line.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_source.h"
#include "platform/terminal/key_stream.h"

namespace mirvane::platform::terminal {

// Turns the line ends of a byte stream (LF, CR, or CR LF) into one CR each, across calls.
class LineEndFolder {
 public:
  void Fold(std::string& bytes);

 private:
  bool afterCarriageReturn_ = false;
};

// A line whose Enter has been taken.
struct TakenLine {
  // How much of a line's text is kept: enough to name it in a message.
  static constexpr std::size_t kKeptLength = 40;

  int number = 0;    // 1 for the first line; 0 before any
  std::string text;  // its answer as the line editor takes it, code-page bytes, at most
                     // kKeptLength of them
  bool cut = false;  // it had more than kKeptLength
};

class LineStream final : public KeySource {
 public:
  explicit LineStream(bool utf8);

  void Append(std::string_view bytes) override;
  // The input has ended: an incomplete key is decided, a last line without a line end is ended.
  void End() override;
  bool Ended() const { return ended_; }
  bool HasPending() const override { return keys_.HasPending(); }
  Decoded Next() override;
  // Nothing is decided by the clock: a wait is as long as the caller's.
  int WaitLimitMs(int limitMs) const override { return limitMs; }

  const TakenLine& LastLine() const { return last_; }

 private:
  void Take(const Key& key);

  LineEndFolder folder_;
  KeyStream keys_;
  bool ended_ = false;
  bool lineOpen_ = false;  // bytes have come since the last line end
  TakenLine current_;
  TakenLine last_;
};

}  // namespace mirvane::platform::terminal
