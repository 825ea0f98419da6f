// A fresh in-memory console per test, set up as start-up leaves it, and a way to draw and check
// whole screens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/memory_host.h"

namespace mirvane::console {

// Failures name the kind of key press by its value.
inline void PrintTo(KeyLength length, std::ostream* out) { *out << static_cast<int>(length); }

using test_support::MemoryHandles;
using test_support::MemoryHost;
using Calls = std::vector<std::string>;

struct TestConsole {
  MemoryHost host;
  test_support::ScopedHosts installed{host};

  TestConsole(int columns, int rows) : host(columns, rows) {
    ReadStartupCursorShape(MemoryHandles::kStandardOutput, MemoryHandles::kStandardOutput);
    ResetScreenState(MemoryHandles::kStandardOutput);
    ResetKeyboardState(MemoryHandles::kConsoleInput);
    host.log.Clear();
  }

  // Puts the rows' bytes on the screen as they stand, without a logged call.
  void Draw(const std::vector<std::string>& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      std::vector<platform::CHAR_INFO> cells(rows[row].size());
      for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].Char.AsciiChar = rows[row][i];
        cells[i].Attributes = 0x07;
      }
      const auto y = static_cast<platform::SHORT>(row);
      platform::SMALL_RECT region{0, y, static_cast<platform::SHORT>(cells.size() - 1), y};
      host.screen.Buffer().WriteOutput(cells.data(),
                                       {static_cast<platform::SHORT>(cells.size()), 1},
                                {0, 0}, &region);
    }
  }

  void ExpectRows(const std::vector<std::string>& rows) const {
    ASSERT_EQ(static_cast<int>(rows.size()), host.screen.Buffer().Rows());
    for (std::size_t row = 0; row < rows.size(); ++row) {
      EXPECT_EQ(host.screen.Row(static_cast<int>(row) + 1), rows[row]) << "row " << row + 1;
    }
  }

  void ExpectCursor(int row, int column) const {
    EXPECT_EQ(host.screen.CursorRow(), row) << "cursor row";
    EXPECT_EQ(host.screen.CursorColumn(), column) << "cursor column";
  }
};

}  // namespace mirvane::console
