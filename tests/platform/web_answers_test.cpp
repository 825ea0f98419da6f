// Answers in the page's address, read and made, and the answers taken from the keys the dialogue
// reads, for the link to them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/web/answers.h"
#include "platform/web/key_records.h"

namespace mirvane::platform::web {
namespace {

using Answers = std::vector<std::string>;

TEST(AnswersOfFragment, ReadsUpToNineCommaSeparatedAnswers) {
  const struct {
    const char* fragment;
    std::optional<Answers> answers;
  } cases[] = {
      {"", Answers{}},
      {"M,3,3,,2,,,,", Answers{"M", "3", "3", "", "2", "", "", "", ""}},
      {"F", Answers{"F"}},
      {",", Answers{"", ""}},
      {"m,3.5m,1e1", Answers{"m", "3.5m", "1e1"}},
      {"M%2C5,%203%20", Answers{"M,5", " 3 "}},
      {"%c3%a9,%C3%A9", Answers{"\x82", "\x82"}},            // é, code page byte 0x82
      {"%3Cb%3E", Answers{"<b>"}},                          // typed as keys, never markup
      {"M,1,2,3,4,5,6,7,8,9", std::nullopt},                // ten answers
      {"%", std::nullopt},
      {"3%4", std::nullopt},
      {"%ZZ", std::nullopt},
      {"M,%0A", std::nullopt},                              // a line end would answer twice
      {"%09", std::nullopt},
      {"%E2%82%AC", std::nullopt},                          // the euro sign, not in the code page
      {"%C3", std::nullopt},                                // UTF-8 cut short
      {"%C0%AE", std::nullopt},                             // an overlong UTF-8 full stop
      {"%ED%A0%80", std::nullopt},                          // a surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    EXPECT_EQ(AnswersOfFragment(c.fragment), c.answers);
  }
}

TEST(FragmentOfAnswers, EncodesWhatTheAddressWouldNotKeepAndReadsBack) {
  const Answers answers{"M", "3.5", "", "a,b", "\x82", "1 m", "#%", "-_.~", "<&>"};
  const std::string fragment = FragmentOfAnswers(answers);
  EXPECT_EQ(fragment, "M,3.5,,a%2Cb,%C3%A9,1%20m,%23%25,-_.~,%3C%26%3E");
  EXPECT_EQ(AnswersOfFragment(fragment), answers);
  EXPECT_EQ(FragmentOfAnswers({}), "");
}

std::vector<INPUT_RECORD> Typed(std::u32string_view text) { return TypedTextRecords(text); }

void TakeAll(AnswerLog& log, const std::vector<INPUT_RECORD>& records) {
  for (const INPUT_RECORD& record : records) log.Take(record);
}

TEST(AnswerLog, TakesTheLinesTypedWithBackspaceApplied) {
  AnswerLog log;
  TakeAll(log, Typed(U"M\r34\b5\r\r\b\b12"));
  EXPECT_EQ(log.Lines(), (Answers{"M", "35", ""}));  // "12" is not ended yet
  TakeAll(log, Typed(U"\r"));
  EXPECT_EQ(log.Lines(), (Answers{"M", "35", "", "12"}));
}

TEST(AnswerLog, LeavesOutWhatTheLineEditorIgnores) {
  AnswerLog log;
  KeyEventFacts altQ;
  altQ.code = "KeyQ";
  altQ.character = U'q';
  altQ.alt = true;
  KeyEventFacts altGrQ = altQ;
  altGrQ.alt = false;
  altGrQ.altGraph = true;
  altGrQ.character = U'@';
  KeyEventFacts altDigit = altQ;
  altDigit.code = "Digit2";
  altDigit.character = U'2';
  log.Take(KeyRecordOf(altQ));
  log.Take(KeyRecordOf(altGrQ));
  log.Take(KeyRecordOf(altDigit));  // Alt with a key that is no letter types its character
  TakeAll(log, Typed(U"\t\x03\x1b" "1\r"));
  EXPECT_EQ(log.Lines(), (Answers{"21"}));
}

TEST(AnswerLog, StartsAfreshAfterAnErrorBox) {
  AnswerLog log;
  TakeAll(log, Typed(U"x\r"));
  log.StartAfresh();
  TakeAll(log, Typed(U"M\r3\r"));
  EXPECT_EQ(log.Lines(), (Answers{"M", "3"}));
  EXPECT_EQ(FragmentOfAnswers(log.Lines()), "M,3");
}

}  // namespace
}  // namespace mirvane::platform::web
