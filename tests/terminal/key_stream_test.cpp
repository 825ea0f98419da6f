#include "platform/terminal/key_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/line_stream.h"
#include "tests/terminal/describe_keys.h"

namespace mirvane::platform::terminal {
namespace {

using std::chrono::milliseconds;

constexpr Key kEsc{27, 0x01, 0};
constexpr Key kUp{0, 0x48, ENHANCED_KEY};
constexpr DWORD kAlt = LEFT_ALT_PRESSED;

// A key stream on a clock the test moves.
struct TimedStream {
  Clock::time_point now{};
  KeyStream stream{true, [this] { return now; }};

  void At(int ms) { now = Clock::time_point{} + milliseconds(ms); }
  // The keys decided so far.
  std::vector<Key> Keys(bool inputEnded = false) {
    std::vector<Key> keys;
    for (;;) {
      const Decoded decoded = stream.Next(inputEnded);
      if (decoded.status == DecodeStatus::NeedMore) return keys;
      if (decoded.status == DecodeStatus::Key) keys.push_back(decoded.key);
    }
  }
};

struct Arrival {
  int ms;
  std::string bytes;
};

struct TimingCase {
  const char* name;
  std::vector<Arrival> arrivals;
  std::vector<Key> keys;
};

// Each case's bytes arrive at their times; once the last has waited out the sequence wait,
// everything is decided.
const std::vector<TimingCase>& TimingCases() {
  static const std::vector<TimingCase> cases = {
      {"arrow whose bytes come 150 ms apart, as over a slow link",
       {{0, "\x1b"}, {150, "["}, {300, "A"}},
       {kUp}},
      {"Ctrl+Up whose every byte is 200 ms late",
       {{0, "\x1b"}, {200, "["}, {400, "1"}, {600, ";"}, {800, "5"}, {1000, "A"}},
       {{0, 0x48, LEFT_CTRL_PRESSED | ENHANCED_KEY}}},
      {"arrow sent at once", {{0, "\x1b[A"}}, {kUp}},
      {"Alt+letter sent at once", {{0, "\x1bx"}}, {{'x', 0x2D, kAlt}}},
      {"Alt+letter within 75 ms", {{0, "\x1b"}, {74, "x"}}, {{'x', 0x2D, kAlt}}},
      {"Esc, then a letter 75 ms later", {{0, "\x1b"}, {75, "x"}}, {kEsc, {'x', 0x2D, 0}}},
      {"Esc, then [ too late to begin a sequence",
       {{0, "\x1b"}, {250, "[A"}},
       {kEsc, {'[', 0x1A, 0}, {'A', 0x1E, SHIFT_PRESSED}}},
      {"sequence broken off by a pause of 250 ms",
       {{0, "\x1b["}, {250, "A"}},
       {{'[', 0x1A, kAlt}, {'A', 0x1E, SHIFT_PRESSED}}},
      {"sequence broken off by an Esc after a pause",
       {{0, "\x1b["}, {320, "\x1b"}},
       {{'[', 0x1A, kAlt}, kEsc}},
      {"lone Esc", {{0, "\x1b"}}, {kEsc}},
      {"Esc twice at once is Alt+Esc", {{0, "\x1b\x1b"}}, {{27, 0x01, kAlt}}},
      {"Esc twice 100 ms apart", {{0, "\x1b"}, {100, "\x1b"}}, {kEsc, kEsc}},
      {"Alt+Up as an ESC before the arrow",
       {{0, "\x1b"}, {10, "\x1b[A"}},
       {{0, 0x48, kAlt | ENHANCED_KEY}}},
      {"UTF-8 character whose bytes come 200 ms apart",
       {{0, "\xc3"}, {200, "\xa9"}},
       {{0x82, 0, 0}}},
      {"UTF-8 character cut short by a pause", {{0, "\xc3"}, {250, "\xa9x"}}, {{'x', 0x2D, 0}}},
  };
  return cases;
}

// However often the stream is looked at (after every arrival, or only at the end, as a busy host
// would), the keys are the same.
TEST(KeyStream, KeysDependOnWhenBytesArriveNotWhenTheyAreRead) {
  for (const TimingCase& test : TimingCases()) {
    const int decidedAt = test.arrivals.back().ms + 250;
    TimedStream eager;
    std::vector<Key> eagerKeys;
    TimedStream late;
    for (const Arrival& arrival : test.arrivals) {
      eager.At(arrival.ms);
      for (const Key& key : eager.Keys()) eagerKeys.push_back(key);  // the wait ran out first
      eager.stream.Append(arrival.bytes);
      for (const Key& key : eager.Keys()) eagerKeys.push_back(key);
      late.At(arrival.ms);
      late.stream.Append(arrival.bytes);
    }
    eager.At(decidedAt);
    for (const Key& key : eager.Keys()) eagerKeys.push_back(key);
    late.At(decidedAt);
    const std::vector<Key> lateKeys = late.Keys();
    EXPECT_EQ(eagerKeys, test.keys) << test.name << ", read as bytes come: got "
                                    << Describe(eagerKeys) << "expected " << Describe(test.keys);
    EXPECT_EQ(lateKeys, test.keys) << test.name << ", read at the end: got " << Describe(lateKeys)
                                   << "expected " << Describe(test.keys);
    EXPECT_FALSE(eager.stream.HasPending()) << test.name;
    EXPECT_FALSE(late.stream.HasPending()) << test.name;
  }
}

// What a user pressing Esc waits: the key is decided 250 ms after it came, not before.
TEST(KeyStream, ALoneEscIsDecidedOnceTheSequenceWaitHasPassed) {
  TimedStream keys;
  keys.At(1000);
  keys.stream.Append("\x1b");
  keys.At(1249);
  EXPECT_EQ(keys.Keys(), std::vector<Key>{});
  EXPECT_TRUE(keys.stream.HasPending());
  keys.At(1250);
  EXPECT_EQ(keys.Keys(), std::vector<Key>{kEsc});
  EXPECT_FALSE(keys.stream.HasPending());
}

TEST(KeyStream, TheEndOfInputDecidesAtOnce) {
  TimedStream keys;
  keys.stream.Append("a\x1b");
  EXPECT_EQ(keys.Keys(), (std::vector<Key>{{'a', 0x1E, 0}}));
  EXPECT_EQ(keys.Keys(true), std::vector<Key>{kEsc});
}

// The console holds either source as a KeySource: told that the input has ended, each decides
// what it holds without waiting on the clock, and a wait no longer waits for it.
TEST(KeySource, TheEndOfInputDecidesWhatIsPendingWithoutWaiting) {
  TimedStream timed;
  LineStream lines(true);
  struct SourceCase {
    const char* name;
    KeySource& source;
    std::string bytes;
    std::vector<Key> keys;
  };
  const SourceCase cases[] = {
      {"key stream", timed.stream, "a\x1b", {{'a', 0x1E, 0}, kEsc}},
      {"line stream", lines, "ab", {{'a', 0x1E, 0}, {'b', 0x30, 0}, {13, 0x1C, 0}}},
  };
  for (const SourceCase& test : cases) {
    SCOPED_TRACE(test.name);
    test.source.Append(test.bytes);
    test.source.End();
    std::vector<Key> keys;
    for (Decoded decoded = test.source.Next(); decoded.status != DecodeStatus::NeedMore;
         decoded = test.source.Next()) {
      if (decoded.status == DecodeStatus::Key) keys.push_back(decoded.key);
    }
    EXPECT_EQ(keys, test.keys);
    EXPECT_FALSE(test.source.HasPending());
    EXPECT_EQ(test.source.WaitLimitMs(300), 300);
  }
}

TEST(KeyStream, AWaitBlocksNoLongerThanUntilThePendingBytesAreDecided) {
  TimedStream keys;
  EXPECT_EQ(keys.stream.WaitLimitMs(300), 300) << "nothing pending";
  keys.stream.Append("\x1b");
  keys.At(30);
  EXPECT_EQ(keys.stream.WaitLimitMs(300), 220);
  EXPECT_EQ(keys.stream.WaitLimitMs(10), 10);
  keys.At(100);
  keys.stream.Append("[");  // each byte of a sequence starts the wait again
  keys.At(130);
  EXPECT_EQ(keys.stream.WaitLimitMs(300), 220);
  keys.At(400);
  EXPECT_EQ(keys.stream.WaitLimitMs(300), 0);
  keys.Keys();
  EXPECT_EQ(keys.stream.WaitLimitMs(300), 300);
}

// A long paste read in pieces while its keys are taken: nothing lost or reordered when the bytes
// already taken are let go of.
TEST(KeyStream, KeepsTheOrderOfALongPasteReadInPieces) {
  TimedStream keys;
  keys.stream.Append(std::string(6000, 'x'));
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(keys.stream.Next().key.character, 'x');
  keys.At(500);
  keys.stream.Append("yz\x1b");
  keys.At(600);
  keys.stream.Append("[A");
  std::string typed;
  for (const Key& key : keys.Keys()) typed.push_back(static_cast<char>(key.character));
  EXPECT_EQ(typed, std::string(1000, 'x') + "yz" + '\0') << "the arrow after the paste";
}

}  // namespace
}  // namespace mirvane::platform::terminal
