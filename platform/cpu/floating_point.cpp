#include "platform/cpu/floating_point.h"

namespace mirvane::platform {

#if defined(__x86_64__) || defined(__i386__)

// GCC on x86-64 Linux and MinGW-w64 compute long double on the x87 unit.
void LoadFloatingPointControlWord(std::uint16_t word) {
  asm volatile("fldcw %0" : : "m"(word));
}

std::uint16_t FloatingPointControlWord() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

#else

// Without an x87 there is nothing to load: the software extended type always rounds as the word
// the program loads says. The word is kept, so that reading it back shows what was loaded last.
namespace {
std::uint16_t loadedWord = 0x037F;  // the x87's own value after reset
}  // namespace

void LoadFloatingPointControlWord(std::uint16_t word) { loadedWord = word; }

std::uint16_t FloatingPointControlWord() { return loadedWord; }

#endif

}  // namespace mirvane::platform
