#include "platform/terminal/key_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirvane::platform::terminal {
namespace {

using std::chrono::milliseconds;

constexpr Key kEsc{27, 0x01, 0};
constexpr Key kUp{0, 0x48, ENHANCED_KEY};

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

TEST(KeyStream, ALoneEscIsDecidedOnceTheWaitHasPassed) {
  TimedStream keys;
  keys.At(1000);
  keys.stream.Append("\x1b");
  keys.At(1074);
  EXPECT_EQ(keys.Keys(), std::vector<Key>{});
  EXPECT_TRUE(keys.stream.HasPending());
  keys.At(1075);
  EXPECT_EQ(keys.Keys(), std::vector<Key>{kEsc});
  EXPECT_FALSE(keys.stream.HasPending());
}

TEST(KeyStream, EachByteStartsTheWaitAgain) {
  TimedStream keys;
  keys.stream.Append("\x1b");
  keys.At(70);
  keys.stream.Append("[");
  keys.At(140);
  EXPECT_EQ(keys.Keys(), std::vector<Key>{});
  keys.stream.Append("A");
  EXPECT_EQ(keys.Keys(), std::vector<Key>{kUp});
}

TEST(KeyStream, ASequenceBrokenByTheWaitIsDecidedAsItStands) {
  TimedStream keys;
  keys.stream.Append("\x1b[");
  keys.At(75);
  EXPECT_EQ(keys.Keys(), (std::vector<Key>{{'[', 0x1A, LEFT_ALT_PRESSED}}));
  keys.stream.Append("A");
  EXPECT_EQ(keys.Keys(), (std::vector<Key>{{'A', 0x1E, SHIFT_PRESSED}}));
}

TEST(KeyStream, TheEndOfInputDecidesAtOnce) {
  TimedStream keys;
  keys.stream.Append("a\x1b");
  EXPECT_EQ(keys.Keys(), (std::vector<Key>{{'a', 0x1E, 0}}));
  EXPECT_EQ(keys.Keys(true), std::vector<Key>{kEsc});
}

TEST(KeyStream, AWaitBlocksNoLongerThanThePendingBytesWait) {
  TimedStream keys;
  EXPECT_EQ(keys.stream.WaitLimitMs(250), 250) << "nothing pending";
  keys.stream.Append("\x1b");
  keys.At(30);
  EXPECT_EQ(keys.stream.WaitLimitMs(250), 45);
  EXPECT_EQ(keys.stream.WaitLimitMs(10), 10);
  keys.At(80);
  EXPECT_EQ(keys.stream.WaitLimitMs(250), 0);
  keys.Keys();
  EXPECT_EQ(keys.stream.WaitLimitMs(250), 250);
}

// A long paste read in pieces while its keys are taken: nothing lost or reordered when the bytes
// already taken are let go of.
TEST(KeyStream, KeepsTheOrderOfALongPasteReadInPieces) {
  TimedStream keys;
  keys.stream.Append(std::string(6000, 'x'));
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(keys.stream.Next().key.character, 'x');
  keys.stream.Append("yz");
  std::string typed;
  for (const Key& key : keys.Keys()) typed.push_back(static_cast<char>(key.character));
  EXPECT_EQ(typed, std::string(1000, 'x') + "yz");
}

}  // namespace
}  // namespace mirvane::platform::terminal
