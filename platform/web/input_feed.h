// What the page has handed over and the console's queue has not taken yet, in arrival order: key
// records, and text to be typed (a paste, answers from the address). Text becomes key records one
// character at a time as the queue is filled, so a long paste costs no more than its characters.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "platform/emulated/input_queue.h"
#include "platform/win32_records.h"

namespace mirvane::platform::web {

class InputFeed {
 public:
  void PushRecords(const std::vector<INPUT_RECORD>& records);
  void PushText(std::u32string text);

  bool Empty() const { return items_.empty(); }
  // Moves the next key's records (or the next record) into queue; false when nothing is pending.
  bool MoveNextInto(emulated::InputQueue& queue);

 private:
  struct Text {
    std::u32string characters;
    std::size_t next = 0;
  };
  // The records of the next character of text, which is not used up.
  static std::vector<INPUT_RECORD> TakeCharacter(Text& text);

  std::deque<std::variant<INPUT_RECORD, Text>> items_;
};

}  // namespace mirvane::platform::web
