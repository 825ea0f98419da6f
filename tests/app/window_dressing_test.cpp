/*
 * Checks the window library calls the program makes around its first screen clear. It also checks
 * that the floating-point control word is loaded again after each library call. A filter keeps
 * only the dressing and string calls from the host log, so their full order can be written out. A
 * wrapper library forwards to the in-memory one and changes the control word on each entry.
 * Meanwhile a log hook records any host call made while the changed word is still in effect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cpu/floating_point.h"
#include "runtime/runtime.h"
#include "tests/app/program_run.h"
#include "tests/support/memory_host.h"

namespace mirvane::app {
namespace {

using namespace mirvane::app::testing;
using test_support::MemoryHost;

const std::array<std::string, 8> kAnswers = {"3", "3", "", "2", "", "", "", ""};

// Matches by prefix, and each name ends in "(", so only that exact function's calls are kept.
bool IsDressingCall(const std::string& call) {
  static const char* const kNames[] = {
      "InitConsoleTools(", "ConsoleToolBar(", "ConsoleTitle(",  "ConsoleIcon(",
      "DeleteWindowMenuItem(", "Console80x(", "ConsoleMove(", "ConsoleMessageBox(",
      "SysAllocStringByteLen(", "SysFreeString(", "FillConsoleOutputCharacterA(",
  };
  for (const char* name : kNames) {
    if (call.rfind(name, 0) == 0) return true;
  }
  return false;
}

TEST(WindowDressing, CallsTheLibraryInOrderAroundTheFirstClear) {
  MemoryHost host{80, 25};
  test_support::ScopedHosts installed{host};
  // "feet" is rejected, so the box and a second start screen show up in the log between the two
  // clears.
  host.input.Type("feet\r" + RunKeys("M", kAnswers));
  ASSERT_EQ(RunProgram(), 0u);

  std::vector<std::string> calls;
  for (const auto& call : host.log.Calls()) {
    if (IsDressingCall(call)) calls.push_back(call);
  }
  // 2000 cells is 80 x 25, cleared before Console80x(32); each later clear covers 80 x 32, or 2560
  // cells.
  const std::vector<std::string> expected = {
      "InitConsoleTools(instance,0,0,0,*0,0)",
      "ConsoleToolBar(0,5)",
      "SysAllocStringByteLen(\"Mirvane\")",
      "ConsoleTitle(\"Mirvane\")",
      "SysFreeString(\"C:\\mirvane.exe\")",  // the title handed back, released unread
      "SysFreeString(\"Mirvane\")",
      "ConsoleIcon(32512)",
      "DeleteWindowMenuItem(61728)",
      "DeleteWindowMenuItem(0)",
      "DeleteWindowMenuItem(61440)",
      "DeleteWindowMenuItem(-2)",
      "DeleteWindowMenuItem(-1)",
      "DeleteWindowMenuItem(61488)",
      "FillConsoleOutputCharacterA(stdout,0x20,2000,0,0)",  // the white clear, still 80 x 25
      "Console80x(32)",
      "ConsoleMove(32767,32767)",
      "FillConsoleOutputCharacterA(stdout,0x20,2560,0,0)",  // the start screen
      "SysAllocStringByteLen(\"You must respond either F or M  \")",
      "SysAllocStringByteLen(\"  ERROR\")",
      "ConsoleMessageBox(\"You must respond either F or M  \",0,\"  ERROR\",0,0)",
      "SysFreeString(\"  ERROR\")",
      "SysFreeString(\"You must respond either F or M  \")",
      "FillConsoleOutputCharacterA(stdout,0x20,2560,0,0)",  // the start screen again
  };
  EXPECT_EQ(calls, expected);
  // Every string the library allocated was freed, and no free hit a string that was not live.
  EXPECT_EQ(host.library.LiveOleStrings(), 0);
  EXPECT_EQ(host.BadFrees(), 0);
  EXPECT_EQ(host.library.Title(), "Mirvane");
}

TEST(WindowDressing, TheFirstClearIsWhite) {
  MemoryHost host{80, 25};
  test_support::ScopedHosts installed{host};
  host.input.Type(RunKeys("M", kAnswers));
  ASSERT_EQ(RunProgram(), 0u);
  const auto& calls = host.log.Calls();
  const auto firstClear = std::find(calls.begin(), calls.end(),
                                    "FillConsoleOutputCharacterA(stdout,0x20,2000,0,0)");
  ASSERT_NE(firstClear, calls.end());
  // The white comes from the attribute fill in the answer colour, 0xF0, over the same 2000 cells,
  // logged right after the blank fill.
  EXPECT_EQ(*(firstClear + 1), "FillConsoleOutputAttribute(stdout,0xF0,2000,0,0)");
}

// A window library that hands every entry to the in-memory one but leaves the floating-point unit
// in double precision afterwards, as a foreign library may.
class ControlWordSpoilingLibrary final : public platform::WindowLibrary {
 public:
  explicit ControlWordSpoilingLibrary(platform::WindowLibrary& inner) : inner_(inner) {}

  // Counts only entries that go through Spoil: the string allocation and free are forwarded
  // untouched and neither counted nor spoiled.
  int libraryCalls = 0;
  bool spoiled = false;  // since the first entry

  platform::BSTR SysAllocStringByteLen(const char* b, platform::UINT n) override {
    return inner_.SysAllocStringByteLen(b, n);
  }
  void SysFreeString(platform::BSTR t) override { inner_.SysFreeString(t); }

  std::int32_t InitConsoleTools(platform::HINSTANCE instance, std::int32_t unknown1,
                                std::int32_t unknown2, std::int32_t unknown3,
                                std::int32_t* unknownVariable, std::int32_t unknown4) override {
    return Spoil(inner_.InitConsoleTools(instance, unknown1, unknown2, unknown3, unknownVariable,
                                         unknown4));
  }
  std::int32_t ConsoleToolBar(std::int32_t unknown1, std::int32_t unknown2) override {
    return Spoil(inner_.ConsoleToolBar(unknown1, unknown2));
  }
  // Its result is a string, not an int, so the word is spoiled after the inner call and Spoil's
  // return value is dropped.
  platform::BSTR ConsoleTitle(platform::BSTR t) override {
    platform::BSTR previous = inner_.ConsoleTitle(t);
    Spoil(0);
    return previous;
  }
  std::int32_t ConsoleIcon(std::int32_t i) override { return Spoil(inner_.ConsoleIcon(i)); }
  std::int32_t DeleteWindowMenuItem(std::int32_t i) override {
    return Spoil(inner_.DeleteWindowMenuItem(i));
  }
  std::int32_t Console80x(std::int32_t r) override { return Spoil(inner_.Console80x(r)); }
  std::int32_t ConsoleMove(std::int32_t x, std::int32_t y) override {
    return Spoil(inner_.ConsoleMove(x, y));
  }
  std::int32_t ConsoleMessageBox(platform::BSTR text, std::int32_t unknown1, platform::BSTR caption,
                                 std::int32_t unknown2, std::int32_t unknown3) override {
    return Spoil(inner_.ConsoleMessageBox(text, unknown1, caption, unknown2, unknown3));
  }

 private:
  static constexpr std::uint16_t kDoublePrecision = 0x027F;

  // Loads the other word only after the inner call has returned, so the program sees it as soon as
  // the library call ends.
  std::int32_t Spoil(std::int32_t result) {
    ++libraryCalls;
    platform::LoadFloatingPointControlWord(kDoublePrecision);
    spoiled = true;
    return result;
  }

  platform::WindowLibrary& inner_;
};

TEST(WindowDressing, LoadsTheControlWordAgainAfterEveryLibraryCall) {
  // Saved and restored, so the spoiled word cannot carry into later tests in the same process.
  const std::uint16_t saved = platform::FloatingPointControlWord();
  MemoryHost memory{80, 25};
  test_support::ScopedHosts installed{memory};
  ControlWordSpoilingLibrary library{memory.library};
  // Installed after the in-memory hosts, so the program's window library calls reach the wrapper
  // for this scope.
  platform::ScopedHost decorated{library};
  // Every later call to the host, of any role, made before the control word is loaded again.
  std::vector<std::string> callsUnderSpoiledWord;
  memory.log.OnCall([&](const std::string& call) {
    // Masked on both readings, so only a real difference from the runtime's word counts.
    constexpr std::uint16_t kReservedBit = 0x0040;  // reads back as set
    const auto word =
        static_cast<std::uint16_t>(platform::FloatingPointControlWord() & ~kReservedBit);
    // Calls before the first library entry are not checked, because nothing has spoiled the word
    // yet.
    if (library.spoiled && word != runtime::kFloatingPointControlWord) {
      callsUnderSpoiledWord.push_back(call);
    }
  });
  memory.input.Type("x\r" + RunKeys("M", kAnswers));
  ASSERT_EQ(RunProgram(), 0u);
  platform::LoadFloatingPointControlWord(saved);

  // Init, tool bar, title, icon, six menu deletions, resize and move make twelve; the "x"
  // rejection adds the box.
  EXPECT_EQ(library.libraryCalls, 13);  // the dressing's twelve and one box
  EXPECT_TRUE(callsUnderSpoiledWord.empty())
      << "first call made under the spoiled control word: " << callsUnderSpoiledWord[0];
  // The results are computed at full precision all the same.
  EXPECT_EQ(PrintedValues(memory), (std::array<std::string, 5>{"0.00", "0.00", "2.91", "8.72",
                                                               "8.72"}));
}

}  // namespace
}  // namespace mirvane::app
