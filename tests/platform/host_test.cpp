/*
 * Checks that hosts are installed per role and put back as scopes end. ScopedHost replaces a
 * single role, and ScopedHosts replaces all four roles of a MemoryHost at once. Each accessor,
 * such as ScreenHost, returns whatever the innermost live scope installed for that role. Using a
 * role while nothing is installed for it ends the process with a message naming the role.
 */
#include "platform/host.h"

#include <gtest/gtest.h>

#include "platform/console_input.h"
#include "platform/console_screen.h"
#include "platform/process_services.h"
#include "platform/window_library.h"
#include "tests/support/memory_host.h"

namespace mirvane::platform {
namespace {

using test_support::MemoryHost;
using test_support::ScopedHosts;

TEST(ScopedHost, PutsBackTheHostItReplacedRoleByRole) {
  MemoryHost outer{4, 2};
  MemoryHost inner{4, 2};
  {
    ScopedHosts installed{outer};
    {
      ScopedHost screen{inner.screen};
      EXPECT_EQ(&ScreenHost(), &inner.screen);
      EXPECT_EQ(&InputHost(), &outer.input) << "the other roles keep their hosts";
      {
        ScopedHosts again{inner};
        EXPECT_EQ(&WindowLibraryHost(), &inner.library);
      }
      // Leaving the nested ScopedHosts gives the screen back to inner.screen, the host it
      // displaced, rather than to outer's, so each role restores on its own.
      EXPECT_EQ(&ScreenHost(), &inner.screen);
      EXPECT_EQ(&WindowLibraryHost(), &outer.library);
    }
    EXPECT_EQ(&ScreenHost(), &outer.screen);
    EXPECT_EQ(&InputHost(), &outer.input);
    EXPECT_EQ(&ProcessHost(), &outer.process);
    EXPECT_EQ(&WindowLibraryHost(), &outer.library);
  }
  // Replace hands back the host it displaced, so nullptr here shows the outermost scope left the
  // screen role empty.
  EXPECT_EQ(InstalledHost<ConsoleScreen>::Replace(nullptr), nullptr) << "none before, none after";
}

TEST(HostDeathTest, ARoleUsedBeforeAHostOfItIsInstalledEndsTheProcessSayingWhich) {
  EXPECT_DEATH_IF_SUPPORTED(ScreenHost(), "no console screen host is installed");
  EXPECT_DEATH_IF_SUPPORTED(InputHost(), "no console input host is installed");
  EXPECT_DEATH_IF_SUPPORTED(ProcessHost(), "no process services host is installed");
  EXPECT_DEATH_IF_SUPPORTED(WindowLibraryHost(), "no window library host is installed");
}

}  // namespace
}  // namespace mirvane::platform
