// The in-memory host the tests run the program on: the four platform roles over one emulated
// console, with one call log for all of them, so that the order of calls across roles shows.
//
// Set up per test:
//   MemoryHost host{80, 32};
//   ScopedHosts installed{host};                  // its four roles installed for the scope
//   host.input.Type("M\r");                       // keys as a US keyboard types them
//   ... run the code ...
//   EXPECT_EQ(host.screen.RowTrimmed(1), "...");  // rows and columns 1-based, as the program
//                                                 // counts them
//   EXPECT_EQ(host.log.Count("MessageBeep"), 1);
//
//   call_log.h              the call log and how it writes each call
//   memory_handles.h        the standard and console handles, and which are consoles
//   memory_screen.h         the console screen
//   memory_input.h          the console input, its scripted keys and the starvation of waits
//   memory_process.h        the process services, with what a run holds tracked
//   memory_window_library.h the console-window library and its OLE strings
//   records.h               input records to queue
#pragma once

#include <functional>

#include "platform/host.h"
#include "tests/support/call_log.h"
#include "tests/support/memory_handles.h"
#include "tests/support/memory_input.h"
#include "tests/support/memory_process.h"
#include "tests/support/memory_screen.h"
#include "tests/support/memory_window_library.h"
#include "tests/support/records.h"

namespace mirvane::test_support {

struct MemoryHost {
  using MessageBoxShown = MemoryWindowLibrary::MessageBoxShown;

  MemoryHost(int columns, int rows);
  MemoryHost(const MemoryHost&) = delete;
  MemoryHost& operator=(const MemoryHost&) = delete;

  // What a run does while it waits (MemoryInput::OnStarve, MemoryWindowLibrary::OnMessageBox).
  void OnStarve(std::function<void(MemoryHost&)> action);
  void OnMessageBox(std::function<void(MemoryHost&, const MessageBoxShown&)> action);
  // Blocks freed that were never handed out, by the process services and the window library.
  int BadFrees() const { return process.BadFrees() + library.BadFrees(); }

  CallLog log;
  MemoryHandles handles;
  MemoryScreen screen;
  MemoryProcess process;
  MemoryInput input;
  MemoryWindowLibrary library;
};

// Installs the four roles of an in-memory host for the life of a scope, then puts back the hosts
// they replaced.
class ScopedHosts {
 public:
  explicit ScopedHosts(MemoryHost& host)
      : screen_(host.screen), input_(host.input), process_(host.process), library_(host.library) {}

 private:
  platform::ScopedHost<platform::ConsoleScreen> screen_;
  platform::ScopedHost<platform::ConsoleInput> input_;
  platform::ScopedHost<platform::ProcessServices> process_;
  platform::ScopedHost<platform::WindowLibrary> library_;
};

}  // namespace mirvane::test_support
