/*
 * Holds input records in arrival order, and reads take them from the front.
 */
#include "platform/emulated/input_queue.h"

#include <algorithm>

namespace mirvane::platform::emulated {

DWORD InputQueue::Peek(INPUT_RECORD* buffer, DWORD length) const {
  // Copies min(length, queued) records from the front. A length of 0 or an empty queue gives 0.
  const auto count = static_cast<DWORD>(std::min<std::size_t>(length, records_.size()));
  std::copy_n(records_.begin(), count, buffer);
  return count;
}

DWORD InputQueue::Read(INPUT_RECORD* buffer, DWORD length) {
  const DWORD count = Peek(buffer, length);
  // Removes exactly the records just copied, so the ones left keep their order.
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count));
  return count;
}

}  // namespace mirvane::platform::emulated
