/*
 * Tests LineStream, which takes bytes through Append, gives keys through Next until NeedMore, and
 * after End decides whatever it still holds. Each line ends in an Enter key, including a last line
 * without a line end, and no clock cuts a sequence short. The stream also reports the last line
 * taken, with its number, text and a cut flag. A further test checks that LineEndFolder turns CR,
 * LF and CR LF into one CR, even when a CR LF is split across chunks.
 */
#include "platform/terminal/line_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirvane::platform::terminal {
namespace {

// The characters of the keys a line stream gives for bytes read in pieces of chunkSize, then
// ended; Enter shows as '\r'.
std::string Typed(const std::string& bytes, std::size_t chunkSize, bool utf8 = true) {
  LineStream lines(utf8);
  std::string typed;
  // Drains keys until NeedMore and skips results that are not keys. Casting to char makes Enter
  // show as '\r' and keys without a character show as '\0'.
  auto take = [&] {
    for (;;) {
      const Decoded decoded = lines.Next();
      if (decoded.status == DecodeStatus::NeedMore) return;
      if (decoded.status != DecodeStatus::Key) continue;
      typed.push_back(static_cast<char>(decoded.key.character));
    }
  };
  for (std::size_t at = 0; at < bytes.size(); at += chunkSize) {
    lines.Append(bytes.substr(at, chunkSize));
    take();
  }
  // End lets the stream finish a last line without a line end; afterwards nothing may be pending.
  lines.End();
  take();
  EXPECT_FALSE(lines.HasPending());
  return typed;
}

TEST(LineStream, EachLineEndsWithEnterAndSoDoesALastLineWithoutOne) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string typed;
  };
  const Case cases[] = {
      {"lines", "M\n3\n\n", "M\r3\r\r"},
      {"last line without a line end", "M\n3\n1", "M\r3\r1\r"},
      {"CR LF and CR", "a\r\nb\rc\r\n", "a\rb\rc\r"},
      {"CR LF cut between its bytes", "a\r\n1", "a\r1\r"},
      {"nothing at all", "", ""},
      {"an empty last line is no line", "a\n", "a\r"},
      // Sequences are keys without a character, complete or cut short by the end.
      {"arrow in a line", "1\x1b[A2\n", std::string("1\0" "2\r", 4)},
      {"Esc alone on the last line: Alt with its line end", "1\n\x1b", "1\r\r"},
      {"broken-off sequences keep the line end", "1\x1bO\r2\x1b[[\n3\x1b[1\n",
       "1\r2\r3\r"},
      {"UTF-8", "\xc3\xa9\n", "\x82\r"},
  };
  for (const Case& test : cases) {
    // No case is longer than 4096 bytes, so that size reads each input whole, while sizes 1 and 2
    // split CR LF pairs and sequences.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
      EXPECT_EQ(Typed(test.bytes, chunk), test.typed) << test.name << " in chunks of " << chunk;
    }
  }
}

// Without End, a lone Esc stays NeedMore however long it waits; once "[B" arrives, the three bytes
// decode as one key.
TEST(LineStream, NoClockDecidesAKey) {
  LineStream lines(true);
  lines.Append("\x1b");
  EXPECT_EQ(lines.Next().status, DecodeStatus::NeedMore) << "more may come, however late";
  lines.Append("[B");
  const Decoded down = lines.Next();
  EXPECT_EQ(down.status, DecodeStatus::Key);
  EXPECT_EQ(down.key.scanCode, 0x50);
}

// With utf8 off, the second line traces as follows: x is erased by DEL, y and z are typed, 0x08
// erases z, Tab and Ctrl+C type nothing, and a is added, giving "ya".
TEST(LineStream, NamesTheLastLineTakenAsTheLineEditorTookIt) {
  LineStream lines(false);
  const std::string longLine(45, 'z');
  lines.Append("feet\nx\x7fyz\x08\t\x03" "a\n\n" + longLine + "\nM");
  std::vector<TakenLine> taken;
  for (;;) {
    const Decoded decoded = lines.Next();
    if (decoded.status == DecodeStatus::NeedMore) break;
    // LastLine is read right after each Enter, before the next call to Next.
    if (decoded.key.character == 13) taken.push_back(lines.LastLine());
  }
  lines.End();
  while (lines.Next().status != DecodeStatus::NeedMore) {
  }
  taken.push_back(lines.LastLine());
  ASSERT_EQ(taken.size(), 5u);
  EXPECT_EQ(taken[0].number, 1);
  EXPECT_EQ(taken[0].text, "feet");
  EXPECT_EQ(taken[1].number, 2);
  EXPECT_EQ(taken[1].text, "ya") << "Backspace erases; Tab and Ctrl+C are not typed";
  EXPECT_EQ(taken[2].number, 3);
  EXPECT_EQ(taken[2].text, "");
  // The 45-character line is kept as 40 characters with cut set; the third line fits, so cut is
  // false there.
  EXPECT_EQ(taken[3].text, std::string(40, 'z'));
  EXPECT_TRUE(taken[3].cut);
  EXPECT_FALSE(taken[2].cut);
  EXPECT_EQ(taken[4].number, 5);
  EXPECT_EQ(taken[4].text, "M") << "the last line, ended by the end of the input";
}

struct FoldCase {
  std::vector<std::string> chunks;
  std::string folded;
};

// Fold rewrites each chunk in place and keeps state between calls, so a CR ending one chunk and an
// LF starting the next give one CR, even with an empty chunk between them.
TEST(LineEndFolder, EveryLineEndBecomesOneCarriageReturn) {
  const FoldCase cases[] = {
      {{"a\nb"}, "a\rb"},
      {{"a\r\nb"}, "a\rb"},
      {{"a\rb"}, "a\rb"},
      {{"\r\n\n\r\r"}, "\r\r\r\r"},
      {{"a\r", "\nb"}, "a\rb"},
      {{"a\r", "", "\nb"}, "a\rb"},
      {{"\n", "\n"}, "\r\r"},
  };
  for (const FoldCase& test : cases) {
    LineEndFolder folder;
    std::string all;
    std::string input;
    for (std::string chunk : test.chunks) {
      // input joins the chunks with '|' only for the failure message.
      input += chunk + "|";
      folder.Fold(chunk);
      all += chunk;
    }
    EXPECT_EQ(all, test.folded) << "chunks " << input;
  }
}

}  // namespace
}  // namespace mirvane::platform::terminal
