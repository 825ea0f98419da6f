/*
 * Indexes come from a counter starting at 1 and are not reused after Free. The map holds only live
 * slots, so setting an unknown or freed index fails, and reading one gives null.
 */
#include "platform/emulated/thread_slots.h"

namespace mirvane::platform::emulated {

DWORD ThreadSlots::Alloc() {
  const DWORD index = nextIndex_++;
  slots_[index] = nullptr;
  return index;
}

bool ThreadSlots::SetValue(DWORD index, void* value) {
  const auto slot = slots_.find(index);
  if (slot == slots_.end()) return false;
  slot->second = value;
  return true;
}

void* ThreadSlots::GetValue(DWORD index) const {
  const auto slot = slots_.find(index);
  return slot != slots_.end() ? slot->second : nullptr;
}

bool ThreadSlots::Free(DWORD index) { return slots_.erase(index) != 0; }

}  // namespace mirvane::platform::emulated
