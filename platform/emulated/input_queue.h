// A console input queue in memory: records in arrival order; looking does not remove.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/win32_records.h"

namespace mirvane::platform::emulated {

class InputQueue {
 public:
  void Push(const INPUT_RECORD& record) { records_.push_back(record); }
  bool Empty() const { return records_.empty(); }
  std::size_t Size() const { return records_.size(); }
  // PeekConsoleInputA / ReadConsoleInputA: copy up to length records; the count copied.
  DWORD Peek(INPUT_RECORD* buffer, DWORD length) const;
  DWORD Read(INPUT_RECORD* buffer, DWORD length);

 private:
  std::deque<INPUT_RECORD> records_;
};

}  // namespace mirvane::platform::emulated
