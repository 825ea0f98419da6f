// A staging area for records converted on their way to or from the console: a fixed area for the
// counts the program passes, a heap block only for larger ones, so that a console call of the usual
// size allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace mirvane::platform::win32 {

template <typename Record, std::size_t kFixed>
class Staging {
 public:
  explicit Staging(std::size_t count) {
    if (count > kFixed) larger_.resize(count);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  Record* data() { return larger_.empty() ? fixed_.data() : larger_.data(); }

 private:
  std::array<Record, kFixed> fixed_;
  std::vector<Record> larger_;
};

}  // namespace mirvane::platform::win32
