/*
 * Builds the roles over one shared log and handle set, and wraps the per-role wait callbacks so
 * that test actions receive the whole host.
 */
#include "tests/support/memory_host.h"

namespace mirvane::test_support {

// Input takes the process role and the library takes the screen's buffer, so both must already be
// built; the member declaration order guarantees it.
MemoryHost::MemoryHost(int columns, int rows)
    : screen(columns, rows, log, handles),
      process(log, handles),
      input(log, handles, process),
      library(log, screen.Buffer()) {}

void MemoryHost::OnStarve(std::function<void(MemoryHost&)> action) {
  input.OnStarve([this, action = std::move(action)] { action(*this); });
}

void MemoryHost::OnMessageBox(std::function<void(MemoryHost&, const MessageBoxShown&)> action) {
  library.OnMessageBox(
      [this, action = std::move(action)](const MessageBoxShown& shown) { action(*this, shown); });
}

}  // namespace mirvane::test_support
