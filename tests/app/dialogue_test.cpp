/*
 * Runs the whole program over the in-memory console host and checks the dialogue from end to end.
 * Each test queues keys with RunKeys or Type before RunProgram, then compares the screen, beeps,
 * message boxes and the host's call log with what the run should leave. The Dialogue fixture gives
 * each test one 80 x 25 host. Table-driven tests build a fresh MemoryHost and ScopedHosts for each
 * case instead, so every case starts on a new console. The metres example constants go together:
 * the typed answers, what their form rows show, and the five delays they yield.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/memory_host.h"
#include "tests/support/records.h"

namespace mirvane::app {
namespace {

using namespace mirvane::app::testing;
using test_support::MemoryHost;

using Answers = std::array<std::string, 8>;
using Values = std::array<std::string, 5>;

// Left and right at 3, centre at 2, everything else left empty; the run most tests use when they
// need one that ends normally.
const Answers kMetresExample = {"3", "3", "", "2", "", "", "", ""};
// Empty height answers are echoed as 0. The empty surround distances stay blank, because the left
// surround they would copy is itself empty.
const Answers kMetresExampleEchoes = {"3", "3", "0", "2", "0", "", "", "0"};
// The fronts at 3 are farthest and get 0; the centre, 1 nearer, gets 2.91 ms; the surrounds, at 0
// and so 3 nearer, get 8.72 ms each.
const Values kMetresExampleValues = {"0.00", "0.00", "2.91", "8.72", "8.72"};

class Dialogue : public ::testing::Test {
 protected:
  // The console starts smaller; the dressing makes it 80 x 32.
  MemoryHost host{80, 25};
  // Declared after host, so it is constructed after the host it holds by reference and destroyed
  // before it.
  test_support::ScopedHosts installed{host};

  std::ptrdiff_t Position(const std::string& call) const {
    const auto& calls = host.log.Calls();
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  }
};

TEST_F(Dialogue, NormalRunLeavesTheReportOnItsPlannedRows) {
  host.input.Type(RunKeys("M", kMetresExample));
  ASSERT_EQ(RunProgram(), 0u);
  // The queued keys were enough: the program never asked for a key from an empty queue.
  EXPECT_FALSE(host.input.Starved());
  // The dressing grew the buffer from 25 to 32 rows before the form was drawn, so the expected
  // screen has 32 rows.
  ASSERT_EQ(host.screen.Buffer().Rows(), 32);
  ExpectScreen(host, NormalScreen("M", kMetresExampleEchoes, kMetresExampleValues));
  // One row below the closing line, at its start, and reached without any scrolling.
  EXPECT_EQ(host.screen.CursorRow(), 32);
  EXPECT_EQ(host.screen.CursorColumn(), 1);
  EXPECT_EQ(host.log.Count("ScrollConsoleScreenBufferA"), 0);
  EXPECT_EQ(host.input.BeepCount(), 0);
  EXPECT_TRUE(host.library.MessageBoxes().empty());
  // The program's texts are all given back.
  EXPECT_EQ(host.library.LiveOleStrings(), 0);
  EXPECT_EQ(host.BadFrees(), 0);
}

TEST_F(Dialogue, TheKeyThatEndsTheWaitStaysQueued) {
  host.input.Type(RunKeys("M", kMetresExample));
  ASSERT_EQ(RunProgram(), 0u);
  ASSERT_EQ(host.input.Queued().Size(), 2u);  // the press and the release of the last key
  platform::INPUT_RECORD head{};
  // Peek reads without removing, so the queue still holds the unread press of the final 'q'.
  ASSERT_EQ(host.input.Queued().Peek(&head, 1), 1u);
  EXPECT_EQ(head.EventType, platform::KEY_EVENT);
  EXPECT_TRUE(head.Event.KeyEvent.bKeyDown);
  EXPECT_EQ(head.Event.KeyEvent.uChar.AsciiChar, 'q');
}

TEST_F(Dialogue, WaitsForAKeyWithTheReportAlreadyShown) {
  std::string keys = RunKeys("M", kMetresExample);
  keys.pop_back();  // no key for the final wait yet
  host.input.Type(keys);
  bool reportShownWhileWaiting = false;
  // Runs when the program asks for a key and none is queued, which here happens only at the final
  // wait, after the report is drawn.
  host.OnStarve([&](MemoryHost& waiting) {
    reportShownWhileWaiting =
        waiting.screen.RowTrimmed(kClosingRow) == "   press any key to quit" &&
        PrintedValues(waiting) == kMetresExampleValues;
    // An extended key ends it too.
    waiting.input.Queue(test_support::KeyDown(0, test_support::scan::kF1));
  });
  ASSERT_EQ(RunProgram(), 0u);
  EXPECT_TRUE(reportShownWhileWaiting);
  EXPECT_FALSE(host.input.Starved());
  // The F1 press is peeked and not read, so it is still in the queue afterwards.
  EXPECT_EQ(host.input.Queued().Size(), 1u);
}

TEST_F(Dialogue, ModifierKeysAloneDoNotEndTheWait) {
  std::string keys = RunKeys("M", kMetresExample);
  keys.pop_back();
  host.input.Type(keys);
  host.input.Queue(
      test_support::KeyDown(0, test_support::scan::kLeftShift, platform::SHIFT_PRESSED));
  host.input.Queue(test_support::KeyUp(0, test_support::scan::kLeftShift));
  // With only Shift queued, the queue runs dry at the final wait and the run does not end with 0.
  ASSERT_NE(RunProgram(), 0u);
  EXPECT_TRUE(host.input.Starved());
}

// ---- Units question ---------------------------------------------------------------------------

TEST_F(Dialogue, AcceptsExactlyFAndMInEitherCase) {
  struct Case {
    std::string answer;
    Values values;  // feet or metres, seen in the delays
  };
  // The same numbers taken as feet give delays 0.3048 times the metres ones: 2.91 ms becomes 0.89
  // and 8.72 becomes 2.66.
  const Values feet = {"0.00", "0.00", "0.89", "2.66", "2.66"};
  const Case cases[] = {
      {"F", feet}, {"f", feet}, {"M", kMetresExampleValues}, {"m", kMetresExampleValues}};
  for (const auto& c : cases) {
    MemoryHost fresh{80, 25};
    test_support::ScopedHosts use{fresh};
    fresh.input.Type(RunKeys(c.answer, kMetresExample));
    ASSERT_EQ(RunProgram(), 0u) << c.answer;
    EXPECT_EQ(fresh.input.BeepCount(), 0) << c.answer;
    EXPECT_TRUE(fresh.library.MessageBoxes().empty()) << c.answer;
    // The answer stays on screen as typed.
    ExpectScreen(fresh, NormalScreen(c.answer, kMetresExampleEchoes, c.values),
                 "answer " + c.answer + ", ");
  }
}

TEST_F(Dialogue, RejectsEveryOtherAnswerWithBeepBoxAndAFreshStartScreen) {
  // Padded, doubled, empty and longer answers are all rejected, as are a digit and a single byte
  // that is not one of the letters F or M.
  const std::string rejected[] = {"feet", "metres", " F", "F ", "", "FM", "mm", "ff", "0",
                                  "\xC6"};
  for (const auto& answer : rejected) {
    MemoryHost fresh{80, 25};
    test_support::ScopedHosts use{fresh};
    // The rejected answer, then a full normal run, so each case has exactly one rejection.
    fresh.input.Type(answer + "\r" + RunKeys("M", kMetresExample));
    std::string rowWhileBoxUp;
    // Takes a copy of the question row while the box is up, before the blanks and the redraw
    // change it.
    fresh.OnMessageBox([&](MemoryHost& shown, const MemoryHost::MessageBoxShown&) {
      rowWhileBoxUp = shown.screen.RowTrimmed(kQuestionRow);
    });
    ASSERT_EQ(RunProgram(), 0u) << "[" << answer << "]";
    EXPECT_EQ(fresh.input.BeepCount(), 1) << "[" << answer << "]";
    ASSERT_EQ(fresh.library.MessageBoxes().size(), 1u) << "[" << answer << "]";
    EXPECT_EQ(fresh.library.MessageBoxes()[0].text, "You must respond either F or M  ");
    EXPECT_EQ(fresh.library.MessageBoxes()[0].caption, "  ERROR");
    // The box comes after the beep and while the rejected answer is still shown.
    const auto& calls = fresh.log.Calls();
    const auto beep = std::find(calls.begin(), calls.end(), "MessageBeep(0)");
    // rfind with position 0 is a starts-with test, because a box call's logged text goes on to its
    // arguments.
    const auto box = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind("ConsoleMessageBox(", 0) == 0;
    });
    EXPECT_LT(beep, box) << "[" << answer << "]";
    std::string expectedRow = kUnitsQuestion;
    // The question is 37 characters, padded with 16 blanks to column 53, so the answer starts at
    // column 54. RowTrimmed drops trailing blanks, so "F " compares as "F" and an empty answer
    // leaves the question alone.
    if (!answer.empty()) expectedRow += std::string(53 - kUnitsQuestion.size(), ' ') + answer;
    while (!expectedRow.empty() && expectedRow.back() == ' ') expectedRow.pop_back();
    EXPECT_EQ(rowWhileBoxUp, expectedRow) << "[" << answer << "]";
    // Then blanks over the answer, as many as it has characters, from column 54 of its row.
    if (!answer.empty()) {
      // For "feet" this is a 4 x 1 block written to 0-based columns 53..56 of 0-based row 7, which
      // is the question row. The search starts at the box, so only blanks written after it count.
      const std::string blanks = "WriteConsoleOutputA(stdout," + std::to_string(answer.size()) +
                                 "x1,0,0,53,7," + std::to_string(52 + answer.size()) + ",7)";
      const auto blanked = std::find(box, calls.end(), blanks);
      EXPECT_NE(blanked, calls.end()) << "[" << answer << "]";
    }
    // After a rejection the start screen is redrawn from nothing, so the final screen matches a
    // run without one.
    ExpectScreen(fresh, NormalScreen("M", kMetresExampleEchoes, kMetresExampleValues),
                 "after [" + answer + "], ");
  }
}

TEST_F(Dialogue, AsksAgainAsOftenAsNeeded) {
  // Three rejections in a row: "x", an empty answer and "feet", with the lowercase m accepted
  // after them.
  host.input.Type("x\r\rfeet\r" + RunKeys("m", kMetresExample));
  ASSERT_EQ(RunProgram(), 0u);
  EXPECT_EQ(host.input.BeepCount(), 3);
  EXPECT_EQ(host.library.MessageBoxes().size(), 3u);
  // The first clear and four screens.
  EXPECT_EQ(host.log.CallsNamed("FillConsoleOutputCharacterA").size(), 5u);
  ExpectScreen(host, NormalScreen("m", kMetresExampleEchoes, kMetresExampleValues));
}

TEST_F(Dialogue, KeysTypedWhileTheBoxIsUpAreKept) {
  host.input.Type("x\r");
  host.OnMessageBox([](MemoryHost& shown, const MemoryHost::MessageBoxShown&) {
    // These keys are queued only while the box is up, so the run can finish only if they outlive
    // the box.
    shown.input.Type(RunKeys("M", kMetresExample));
  });
  ASSERT_EQ(RunProgram(), 0u);
  ExpectScreen(host, NormalScreen("M", kMetresExampleEchoes, kMetresExampleValues));
}

// ---- Measurement form -------------------------------------------------------------------------

TEST_F(Dialogue, EmptyAnswersTakeTheirDefaultsAndShowThem) {
  struct Case {
    std::string name;
    Answers typed;
    Answers echoes;  // what each answer row shows from column 54
    Values values;
  };
  // Right copies left, centre copies right, and right surround copies left surround. Heights
  // default to 0 and are echoed as 0. A distance with nothing to copy is echoed blank and counts
  // as 0.
  const Case cases[] = {
      {"all empty", {"", "", "", "", "", "", "", ""}, {"", "", "0", "", "0", "", "", "0"},
       {"0.00", "0.00", "0.00", "0.00", "0.00"}},
      {"copies of left and left surround",
       {"4", "", "", "", "", "2.5", "", ""},
       {"4", "4", "0", "4", "0", "2.5", "2.5", "0"},
       {"0.00", "0.00", "0.00", "4.36", "4.36"}},
      {"centre copies the right as defaulted",
       {"7", "", "1", "", "1", "", "", "1"},
       {"7", "7", "1", "7", "1", "", "", "1"},
       {"0.00", "0.00", "0.00", "17.65", "17.65"}},
      {"centre copies a typed right",
       {"1", "6", "", "", "", "6", "1", ""},
       {"1", "6", "0", "6", "0", "6", "1", "0"},
       {"14.53", "0.00", "0.00", "0.00", "14.53"}},
      {"copies are texts, not numbers",
       {"3.5m", "", "", "", "", "", "", ""},
       {"3.5m", "3.5m", "0", "3.5m", "0", "", "", "0"},
       {"0.00", "0.00", "0.00", "10.17", "10.17"}},
      {"empty left with a front height",
       {"", "", "2", "", "", "", "", ""},
       {"", "", "2", "", "0", "", "", "0"},
       {"0.00", "0.00", "5.81", "5.81", "5.81"}},
  };
  for (const auto& c : cases) {
    MemoryHost fresh{80, 25};
    test_support::ScopedHosts use{fresh};
    fresh.input.Type(RunKeys("M", c.typed));
    ASSERT_EQ(RunProgram(), 0u) << c.name;
    ExpectScreen(fresh, NormalScreen("M", c.echoes, c.values), c.name + ": ");
  }
}

TEST_F(Dialogue, ComputesTheDelaysFromTheAnswers) {
  struct Case {
    std::string name;
    std::string units;
    Answers typed;
    Values values;
  };
  // Distances are combined with heights as the hypotenuse. In "three front speakers tie", fronts 3
  // across with height 4 give 5, the same as the centre at 5, so the surrounds at 1 are 4 nearer:
  // 11.63 ms.
  const Case cases[] = {
      {"five equal placements", "M", {"2", "2", "1", "2", "1", "2", "2", "1"},
       {"0.00", "0.00", "0.00", "0.00", "0.00"}},
      {"metres example", "M", kMetresExample, kMetresExampleValues},
      {"a speaker 1128.6 feet nearer", "F", {"1128.6", "0", "0", "0", "0", "0", "0", "0"},
       {"0.00", "1000.00", "1000.00", "1000.00", "1000.00"}},
      {"heights alone", "M", {"0", "0", "3.44", "0", "6.88", "0", "0", "0"},
       {"10.00", "10.00", "0.00", "20.00", "20.00"}},
      {"negative distances count as their magnitude", "M",
       {"-3", "3", "", "-2", "", "", "-0", ""}, kMetresExampleValues},
      {"negative heights", "M", {"0", "0", "-3", "0", "3", "0", "0", "-1"},
       {"0.00", "0.00", "0.00", "5.81", "5.81"}},
      {"three front speakers tie", "M", {"3", "3", "4", "5", "0", "1", "1", "0"},
       {"0.00", "0.00", "0.00", "11.63", "11.63"}},
      {"surrounds farthest", "F", {"1", "1", "", "1", "", "10", "10", ""},
       {"7.97", "7.97", "7.97", "0.00", "0.00"}},
      {"a unit after the number is ignored", "M", {"3.5m", "3.5m", "", "3.5m", "", "", "", ""},
       {"0.00", "0.00", "0.00", "10.17", "10.17"}},
      {"radix notation", "M", {"&H10", "", "", "", "", "", "", ""},
       {"0.00", "0.00", "0.00", "46.51", "46.51"}},
      {"exponent", "M", {"1e1", "", "", "", "", "", "", ""},
       {"0.00", "0.00", "0.00", "29.07", "29.07"}},
      {"text that is no number counts as 0", "M", {"three", "3", "", "x2", "", "", "", ""},
       {"8.72", "0.00", "8.72", "8.72", "8.72"}},
      {"comma is not a decimal point", "M", {"3,9", "3", "", "", "", "", "", ""},
       {"0.00", "0.00", "0.00", "8.72", "8.72"}},
  };
  for (const auto& c : cases) {
    MemoryHost fresh{80, 25};
    test_support::ScopedHosts use{fresh};
    fresh.input.Type(RunKeys(c.units, c.typed));
    ASSERT_EQ(RunProgram(), 0u) << c.name;
    EXPECT_EQ(PrintedValues(fresh), c.values) << c.name;
  }
}

TEST_F(Dialogue, AHugeDelayPrintsInFullWithoutExponent) {
  host.input.Type(RunKeys("M", {"1e30", "", "", "", "", "", "", ""}));
  ASSERT_EQ(RunProgram(), 0u);
  const Values values = PrintedValues(host);
  EXPECT_EQ(values[0], "0.00");
  // About 2.9e30 ms: 31 integer digits, of which only the first 18 are significant.
  const std::string& far = values[3];
  ASSERT_EQ(far.size(), 34u) << far;
  EXPECT_EQ(far.substr(0, 6), "290697") << far;
  EXPECT_EQ(far.substr(18), "0000000000000.00") << far;
  // Both surrounds are empty, so they sit at 0 and share the same huge delay.
  EXPECT_EQ(values[4], far);
}

TEST_F(Dialogue, ALongAnswerWrapsAndTheNextAnswerKeepsItsPlannedRow) {
  // 30 characters from column 54 of an 80-column row: 27 on the row, 3 wrapped onto the next.
  const std::string longLeft = "000000000000000000000000000003";
  host.input.Type(RunKeys("M", {longLeft, "3", "", "2", "", "", "", ""}));
  ASSERT_EQ(RunProgram(), 0u);

  // Starts from the normal screen and replaces only rows 10 to 12, which the wrap disturbs.
  ExpectedScreen screen = NormalScreen("M", kMetresExampleEchoes, kMetresExampleValues);
  screen[10] = {{1, kFormPrompts[0], kPromptColour},
                {kAnswerColumn, longLeft.substr(0, 27), kAnswerColour}};
  // The wrapped tail; the right answer typed on its planned row anyway.
  screen[11] = {{1, longLeft.substr(27), kAnswerColour}, {kAnswerColumn, "3", kAnswerColour}};
  // The right prompt came one row low; the height prompt was then printed over it.
  screen[12] = {{1, kFormPrompts[1], kPromptColour},
                {1, kFormPrompts[2], kPromptColour},
                {kAnswerColumn, "0", kAnswerColour}};
  ExpectScreen(host, screen);
}

TEST_F(Dialogue, TypedAheadKeysCarryOverFromLineToLine) {
  // Everything is queued before the program starts, a rejected answer included.
  host.input.Type("no\r" + RunKeys("M", kMetresExample));
  const std::size_t queued = host.input.Queued().Size();
  ASSERT_EQ(RunProgram(), 0u);
  // The keys queued before the run are used up across the units answer and the form; only the
  // final key remains.
  EXPECT_LT(host.input.Queued().Size(), queued);
  ExpectScreen(host, NormalScreen("M", kMetresExampleEchoes, kMetresExampleValues));
}

TEST_F(Dialogue, EditingKeysWorkInTheAnswers) {
  // Backspace corrects the units answer and a distance; arrows and Tab change nothing.
  host.input.Type("x\bM\r");
  host.input.Queue(test_support::KeyDown(0, test_support::scan::kLeft));
  // Tab after the right's "3" is ignored. The empty centre height is followed by four empty
  // answers and then the final key.
  host.input.Type("39\b\r3\t\r\r2\r\r\r\r\rq");
  ASSERT_EQ(RunProgram(), 0u);
  EXPECT_EQ(host.input.BeepCount(), 0);
  ExpectScreen(host, NormalScreen("M", kMetresExampleEchoes, kMetresExampleValues));
}

TEST_F(Dialogue, ScreenColoursAndCursorAfterTheDialogue) {
  host.input.Type(RunKeys("M", kMetresExample));
  ASSERT_EQ(RunProgram(), 0u);
  // The cursor is left hidden, as the dialogue set it.
  EXPECT_FALSE(host.screen.Buffer().CursorInfo().bVisible);
  // Later text would be dark grey on white: the last colour set.
  EXPECT_EQ(host.screen.Buffer().DefaultAttribute(), kPromptColour);
}

}  // namespace
}  // namespace mirvane::app
