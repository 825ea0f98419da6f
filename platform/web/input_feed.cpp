/*
 * Holds the page's pending input as a queue of single key records and text runs, and hands it to
 * the console queue one key at a time. MoveNextInto pushes either a whole record or the records of
 * the next character, and drops a text run once its last character is taken.
 */
#include "platform/web/input_feed.h"

#include <utility>

#include "platform/web/key_records.h"

namespace mirvane::platform::web {

void InputFeed::PushRecords(const std::vector<INPUT_RECORD>& records) {
  for (const INPUT_RECORD& record : records) items_.emplace_back(record);
}

void InputFeed::PushText(std::u32string text) {
  if (!text.empty()) items_.emplace_back(Text{std::move(text), 0});
}

std::vector<INPUT_RECORD> InputFeed::TakeCharacter(Text& text) {
  std::size_t length = 1;
  // CR LF is one line end: one Enter.
  if (text.characters[text.next] == U'\r' && text.next + 1 < text.characters.size() &&
      text.characters[text.next + 1] == U'\n') {
    length = 2;
  }
  const std::u32string_view character =
      std::u32string_view(text.characters).substr(text.next, length);
  text.next += length;
  // TypedTextRecords sees only this one character, or the CR LF pair. Both halves of CR LF must
  // therefore be taken here so they type a single Enter.
  return TypedTextRecords(character);
}

bool InputFeed::MoveNextInto(emulated::InputQueue& queue) {
  while (!items_.empty()) {
    if (const auto* record = std::get_if<INPUT_RECORD>(&items_.front())) {
      queue.Push(*record);
      items_.pop_front();
      return true;
    }
    Text& text = std::get<Text>(items_.front());
    const std::vector<INPUT_RECORD> records = TakeCharacter(text);
    if (text.next >= text.characters.size()) items_.pop_front();
    // The exhausted run was already popped, so skipping here keeps the deque in order. The loop
    // then tries the next item instead of reporting that nothing moved.
    if (records.empty()) continue;  // a character the code page lacks
    for (const INPUT_RECORD& record : records) queue.Push(record);
    return true;
  }
  return false;
}

}  // namespace mirvane::platform::web
