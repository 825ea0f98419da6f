// Memory as the page's program has it: when the heap cannot grow, the allocation fails with
// bad_alloc, which the dialogue catches to leave a text empty, and the program goes on allocating.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace {

// More than the heap may ever grow to (512 MB), and less than a string's or a vector's largest
// size, which would be refused with length_error before any allocation.
constexpr std::size_t kBeyondTheHeapsLimit = std::size_t{1} << 30;

TEST(PageMemory, RunningOutThrowsBadAllocAndTheProgramGoesOn) {
  std::string text;
  EXPECT_THROW(text.assign(kBeyondTheHeapsLimit, 'x'), std::bad_alloc);
  EXPECT_TRUE(text.empty());
  std::vector<char> bytes;
  EXPECT_THROW(bytes.resize(kBeyondTheHeapsLimit), std::bad_alloc);
  EXPECT_TRUE(bytes.empty());
  EXPECT_THROW(::operator delete(::operator new(std::size_t{3} << 30)), std::bad_alloc);

  // A megabyte more than the initial heap holds: the heap grows for it.
  std::vector<std::string> kept;
  for (int i = 0; i < 24; ++i) kept.emplace_back(std::size_t{1} << 20, 'y');
  EXPECT_EQ(kept.back().size(), std::size_t{1} << 20);
}

}  // namespace
