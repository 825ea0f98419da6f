// Answers in the page's address, "#M,3,3,,2,,,,": the units answer, then the eight measurements,
// comma-separated and percent-encoded, an empty one for Enter alone. The page types them ahead as
// keys when it opens, and makes such an address of the answers just given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_records.h"

namespace mirvane::platform::web {

// The most answers one address holds: the units answer and the eight measurements.
inline constexpr std::size_t kMostAddressAnswers = 9;

// The code points of UTF-8 text; nothing for text that is not UTF-8.
std::optional<std::u32string> CodePointsOfUtf8(std::string_view bytes);

// The answers (in the console's code page) of an address's fragment, without its '#'. Nothing for
// a fragment that is not such a list: more than nine answers, a broken percent escape or UTF-8, a
// control character or one the code page lacks. An empty fragment is no answers.
std::optional<std::vector<std::string>> AnswersOfFragment(std::string_view fragment);

// The fragment of answers, each character as UTF-8 and percent-encoded where it is not a letter,
// a digit or one of - . _ ~.
std::string FragmentOfAnswers(const std::vector<std::string>& answers);

// The lines given to the dialogue, taken from the key records it reads: each press's character is
// added to the line, Backspace takes the last one back, Enter ends the line. Characters below 32
// and Alt with a letter key, which the line editor ignores, are left out. An error box starts the
// answers afresh: the one refused is not given.
class AnswerLog {
 public:
  void Take(const INPUT_RECORD& record);
  void StartAfresh();
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::string line_;
};

}  // namespace mirvane::platform::web
