// ReadLine when the memory for its answer cannot be had. This executable replaces the global
// allocator so that one allocation, of the answer's size, can be made to fail.
#include <cstdlib>
#include <new>
#include <string>

#include "console_fixture.h"

namespace {
std::size_t failingSize = 0;  // 0: every allocation succeeds
bool recordingSize = false;
std::size_t recordedSize = 0;
}  // namespace

// The replacements stay out of line: inlined where g++ 12 sees a text made and freed, it takes
// malloc and free inside them for a mismatch with new and delete (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (recordingSize) recordedSize = size;
  if (failingSize != 0 && size == failingSize) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace mirvane::console {
namespace {

// What the standard library allocates for a text of so many characters: one byte more with
// libstdc++, rounded up to its alignment with libc++.
std::size_t AllocationOfText(std::size_t characters) {
  static std::string text;  // kept, so that the allocation cannot be left out
  recordingSize = true;
  text.assign(characters, 'x');
  recordingSize = false;
  text = std::string();
  return recordedSize;
}

TEST(ReadLine, WithoutMemoryForTheAnswerReturnsEmptyTextAndKeepsTheEcho) {
  TestConsole console(80, 4);
  const std::string typed(77, 'q');  // the answer's size, which nothing else asks for
  console.host.input.Type(typed + "\r");
  failingSize = AllocationOfText(typed.size());
  const std::string line = ReadLine();
  failingSize = 0;
  EXPECT_EQ(line, "");
  EXPECT_EQ(console.host.screen.RowTrimmed(1), typed);
  console.ExpectCursor(2, 1);
}

TEST(ReadLine, WithMemoryReturnsTheAnswer) {
  TestConsole console(80, 4);
  console.host.input.Type(std::string(77, 'q') + "\r");
  EXPECT_EQ(ReadLine(), std::string(77, 'q'));
}

}  // namespace
}  // namespace mirvane::console
