// Plain-stream input, the line stream, on any bytes: read whole or cut anywhere it gives the same
// keys and names the same lines; every line end is an Enter, and so is the end of a last line
// without one; nothing is left undecided at the end; a named line keeps at most its limit.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/line_stream.h"

namespace {

using mirvane::platform::terminal::Decoded;
using mirvane::platform::terminal::DecodeStatus;
using mirvane::platform::terminal::Key;
using mirvane::platform::terminal::LineEndFolder;
using mirvane::platform::terminal::LineStream;
using mirvane::platform::terminal::TakenLine;

constexpr std::uint8_t kEnter = 13;

void Check(bool holds) {
  if (!holds) std::abort();
}

struct Reading {
  std::vector<Key> keys;
  std::vector<TakenLine> lines;  // the last line taken, after each Enter

  bool operator==(const Reading& other) const {
    if (keys != other.keys || lines.size() != other.lines.size()) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].number != other.lines[i].number || lines[i].text != other.lines[i].text ||
          lines[i].cut != other.lines[i].cut) {
        return false;
      }
    }
    return true;
  }
};

void Drain(LineStream& stream, Reading& reading) {
  for (;;) {
    const Decoded decoded = stream.Next();
    if (decoded.status == DecodeStatus::NeedMore) {
      Check(!stream.Ended() || !stream.HasPending());
      return;
    }
    Check(decoded.consumed > 0);
    if (decoded.status != DecodeStatus::Key) continue;
    reading.keys.push_back(decoded.key);
    if (decoded.key.character != kEnter) continue;
    const TakenLine& line = stream.LastLine();
    Check(line.text.size() <= TakenLine::kKeptLength);
    Check(line.number == static_cast<int>(reading.lines.size()) + 1);
    reading.lines.push_back(line);
  }
}

Reading Read(const std::vector<std::string>& pieces, bool utf8) {
  LineStream stream(utf8);
  Reading reading;
  for (const std::string& piece : pieces) {
    stream.Append(piece);
    Drain(stream, reading);
  }
  stream.End();
  Drain(stream, reading);
  return reading;
}

std::size_t LineEnds(const std::string& bytes) {
  std::string folded = bytes;
  LineEndFolder().Fold(folded);
  std::size_t count = 0;
  for (const char byte : folded) count += byte == '\r' ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool utf8 = provider.ConsumeBool();
  std::vector<std::string> pieces;
  std::string all;
  while (provider.remaining_bytes() > 0) {
    const auto length = provider.ConsumeIntegralInRange<std::size_t>(1, 16);
    pieces.push_back(provider.ConsumeBytesAsString(length));
    all += pieces.back();
  }

  const Reading whole = Read({all}, utf8);
  Check(Read(pieces, utf8) == whole);

  std::size_t enters = 0;
  for (const Key& key : whole.keys) enters += key.character == kEnter ? 1 : 0;
  Check(enters >= LineEnds(all));
  if (!all.empty()) Check(!whole.keys.empty() && whole.keys.back().character == kEnter);
  return 0;
}
