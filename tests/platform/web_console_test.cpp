// The page's console over a stand-in for the page: it draws only before it waits or gives the page
// its turn, waits only with nothing queued, gives the page its turn while input queued keeps it
// running, and shows the box after drawing.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/web/browser.h"
#include "platform/web/key_records.h"
#include "platform/web/web_console.h"

namespace {

// What the page was asked to do, in order, and its clock.
struct StandInPage {
  std::vector<std::string> calls;
  // Read by Now(); tests advance it by hand, so the console's limit on a run is exercised without
  // real time passing.
  double now = 0;
  std::function<void()> inputArrives;  // called by a wait: hands the console input
};
StandInPage page;

}  // namespace

namespace mirvane::platform::web::browser {

void DrawRow(int row, const std::uint16_t*, const std::uint8_t*, int) {
  page.calls.push_back("row " + std::to_string(row));
}
void DrawCursor(int row, int column, int, bool) {
  page.calls.push_back("cursor " + std::to_string(row) + "," + std::to_string(column));
}
void Announce(const std::string& text) { page.calls.push_back("announce " + text); }
void WaitForInput() {
  page.calls.push_back("wait");
  // Throwing instead of returning makes a test that waits with no input coming fail at once rather
  // than hang.
  if (!page.inputArrives) throw std::logic_error("a wait that nothing ends");
  page.inputArrives();
}
void YieldToPage() { page.calls.push_back("yield"); }
void ShowMessageBox(const std::string& text, const std::string& caption) {
  page.calls.push_back("box " + caption + "|" + text);
}
void Beep() { page.calls.push_back("beep"); }
std::string ReplaceTitle(const std::string& title) {
  page.calls.push_back("title " + title);
  return "Old";
}
void ShowProgramIcon() { page.calls.push_back("icon"); }
// End never returns to the console; the code in the thrown message lets a test see both that it
// ended and with what.
void End(std::uint32_t code) { throw std::runtime_error("ended " + std::to_string(code)); }
double Now() { return page.now; }

}  // namespace mirvane::platform::web::browser

namespace mirvane::platform::web {
namespace {

class WebConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { page = StandInPage{}; }

  // The calls since the last look, with the 32 rows of a whole drawing as one entry.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    for (const std::string& call : page.calls) {
      // Row 0 opens a whole drawing, and the row calls after it are dropped while the last entry
      // is still "rows". So 32 row calls then a cursor give "rows", "cursor 0,0", while a row
      // drawn without row 0 before it stays as its own entry.
      if (call == "row 0") {
        calls.push_back("rows");
      } else if (call.rfind("row ", 0) != 0 || calls.empty() || calls.back() != "rows") {
        calls.push_back(call);
      }
    }
    // Cleared so each look returns only the calls made since the previous one.
    page.calls.clear();
    return calls;
  }

  // Empties both the feed and the queue one record at a time, so the next Pause finds nothing
  // queued.
  void ReadAll() {
    INPUT_RECORD record;
    while (console.FillQueue()) console.Queue().Read(&record, 1);
  }

  WebConsole console;
};

TEST_F(WebConsoleTest, WaitsOnlyWithNothingQueuedAndDrawsOnceBeforeTheWait) {
  console.Feed().PushText(U"ab");
  console.Pause();
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{}) << "input queued: no drawing, no wait";

  ReadAll();
  page.inputArrives = [this] { console.Feed().PushText(U"c"); };
  console.Pause();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"rows", "cursor 0,0", "announce ", "wait"}));
  EXPECT_TRUE(console.FillQueue()) << "the wait ends with the input that came";

  ReadAll();
  console.Pause();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"wait"})) << "nothing changed: nothing drawn";
}

TEST_F(WebConsoleTest, GivesThePageItsTurnWhileQueuedInputKeepsItRunning) {
  std::u32string paste(100, U'1');
  console.Feed().PushText(paste);
  // Each turn of the loop advances the clock by a quarter of the longest run and reads two
  // records, one typed key's press and release. The 100 keys give 200 records, so the 20 turns use
  // 40 and input stays queued throughout.
  const double step = WebConsole::kLongestRunMs / 4;
  std::vector<double> turns;
  for (int key = 0; key < 20; ++key) {
    page.now += step;
    console.Pause();
    INPUT_RECORD record;
    console.Queue().Read(&record, 1);
    console.Queue().Read(&record, 1);
    for (const std::string& call : TakeCalls()) {
      if (call == "yield") turns.push_back(page.now);
    }
  }
  ASSERT_FALSE(turns.empty());
  double last = 0;
  for (const double turn : turns) {
    // A gap may reach the longest run plus one step, because the turn can come only at the first
    // Pause past the limit.
    EXPECT_LE(turn - last, WebConsole::kLongestRunMs + step);
    last = turn;
  }
  EXPECT_LT(turns.size(), 20u) << "not a turn at every key";
}

TEST_F(WebConsoleTest, DrawsBeforeTheBoxAndStartsTheAnswersAfresh) {
  // Took is given the records as though the dialogue had read them, and they reach the answer log,
  // as the next line checks.
  for (const INPUT_RECORD& record : TypedTextRecords(U"x\r")) console.Took(&record, 1);
  ASSERT_EQ(console.Answers().Lines(), std::vector<std::string>{"x"});
  console.ShowMessageBox("You must respond either F or M  ", "  ERROR");
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                             "rows", "cursor 0,0", "box   ERROR|You must respond either F or M  "}));
  EXPECT_TRUE(console.Answers().Lines().empty());
}

TEST_F(WebConsoleTest, TheTitleGoesToThePageAndTheOldOneComesBackInTheCodePage) {
  // The code page byte 0x82 must reach the page as U+00E9, as the next line's expectation shows.
  EXPECT_EQ(console.ReplaceTitle("Mirvane \x82"), "Old");
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"title Mirvane \u00e9"}));
}

TEST_F(WebConsoleTest, TheEndDrawsAndAnnouncesTheFinalScreenFirst) {
  EXPECT_THROW(console.End(0), std::runtime_error);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"rows", "cursor 0,0", "announce "}));
}

}  // namespace
}  // namespace mirvane::platform::web
