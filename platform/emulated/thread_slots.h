// Thread-local storage for a process of one thread, as TlsAlloc, TlsSetValue, TlsGetValue and
// TlsFree keep it: numbered slots, each holding one value, null when new.
#pragma once

#include <cstddef>
#include <map>

#include "platform/win32_records.h"

namespace mirvane::platform::emulated {

class ThreadSlots {
 public:
  // A new slot's index; never TLS_OUT_OF_INDEXES.
  DWORD Alloc();
  // False for an index that names no slot.
  bool SetValue(DWORD index, void* value);
  void* GetValue(DWORD index) const;  // null for an index that names no slot
  bool Free(DWORD index);
  // Slots allocated and not freed.
  std::size_t Live() const { return slots_.size(); }

 private:
  std::map<DWORD, void*> slots_;
  DWORD nextIndex_ = 1;
};

}  // namespace mirvane::platform::emulated
