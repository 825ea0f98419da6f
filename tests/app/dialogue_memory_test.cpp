// The dialogue when the memory for one of its texts cannot be had: that text is empty and the
// dialogue goes on. This executable replaces the global allocator so that one allocation of a
// given size, after a number of them have gone through, can be made to fail.
#include <cstdlib>
#include <new>
#include <string>

#include "tests/app/program_run.h"
#include "tests/support/memory_host.h"

namespace {
std::size_t failingSize = 0;  // 0: every allocation succeeds
int passesBeforeFailure = 0;   // allocations of that size still let through
bool recordingSize = false;
std::size_t recordedSize = 0;
}  // namespace

// The replacements stay out of line: inlined where g++ 12 sees a text made and freed, it takes
// malloc and free inside them for a mismatch with new and delete (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (recordingSize) recordedSize = size;
  if (failingSize != 0 && size == failingSize) {
    if (passesBeforeFailure == 0) {
      failingSize = 0;  // one failure only
      throw std::bad_alloc();
    }
    --passesBeforeFailure;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace mirvane::app {
namespace {

using namespace mirvane::app::testing;
using test_support::MemoryHost;

// 200 characters: the answer typed takes one allocation of a text of 200 characters, a text made
// from it (its blanks, its copy) the next one of that size, which no other text of a run asks for.
const std::string kLongThree = std::string(199, '0') + "3";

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

struct Case {
  const char* name;
  std::string keys;
  std::array<std::string, 5> values;
  int beeps;
};

TEST(DialogueWithoutMemory, ATextThatCannotBeMadeIsEmptyAndTheRunGoesOn) {
  const Case cases[] = {
      // The blanks over the rejected answer are not printed; the question is asked again.
      {"the blanks over a rejected units answer",
       std::string(200, 'x') + "\r" + RunKeys("M", {"3", "3", "", "2", "", "", "", ""}),
       {"0.00", "0.00", "2.91", "8.72", "8.72"}, 1},
      // The right distance's copy of the left one is empty: the right speaker, and the centre
      // that copies it, stand at 0.
      {"the copy of the left distance", RunKeys("M", {kLongThree, "", "", "", "", "", "", ""}),
       {"0.00", "8.72", "8.72", "8.72", "8.72"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryHost host{80, 25};
    test_support::ScopedHosts installed{host};
    host.input.Type(c.keys);
    failingSize = AllocationOfText(kLongThree.size());
    passesBeforeFailure = 1;  // the typed answer itself
    std::optional<platform::UINT> exitCode;
    EXPECT_NO_THROW(exitCode = RunProgram());
    const bool failed = failingSize == 0;
    failingSize = 0;
    EXPECT_TRUE(failed) << "no allocation of the long text's size failed";
    EXPECT_EQ(exitCode, std::optional<platform::UINT>{0});
    EXPECT_EQ(host.input.BeepCount(), c.beeps);
    EXPECT_EQ(PrintedValues(host), c.values);
    EXPECT_EQ(host.screen.RowTrimmed(kClosingRow), "   press any key to quit");
  }
}

}  // namespace
}  // namespace mirvane::app
