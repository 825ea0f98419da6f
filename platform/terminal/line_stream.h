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

class LineStream {
 public:
  explicit LineStream(bool utf8);

  // Bytes read from the input.
  void Append(std::string_view bytes);
  // The input has ended: an incomplete key is decided, a last line without a line end is ended.
  void End();
  bool Ended() const { return ended_; }
  bool HasPending() const { return keys_.HasPending(); }

  // The next key (or bytes dropped as no key), consumed; NeedMore while the pending bytes may
  // still grow into a key, or none are left.
  Decoded Next();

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
